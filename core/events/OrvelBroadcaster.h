#pragma once

#include <juce_events/juce_events.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// A list of listeners, each alive as long as the token that subscribe() returned to it.
// send() calls them on the calling thread; sendAsync() delivers on the message thread.
template <typename... Args>
class OrvelBroadcaster
{
public:
    using Callback = std::function<void (Args...)>;

    struct Listener
    {
        std::weak_ptr<int> token;
        Callback callback;
    };

    OrvelBroadcaster() = default;
    OrvelBroadcaster (const OrvelBroadcaster&) = delete;
    OrvelBroadcaster& operator= (const OrvelBroadcaster&) = delete;

    // Listeners whose tokens are gone are dropped here too, so that a broadcaster that
    // seldom sends does not keep a record of every window ever opened.
    std::shared_ptr<int> subscribe (Callback callback)
    {
        // The token tells the broadcaster when it goes. Its value says whether it was
        // counted as a listener yet.
        std::weak_ptr<State> weakState = state;
        std::shared_ptr<int> token (new int (0), [weakState] (int* counted)
        {
            const bool wasCounted = *counted != 0;
            delete counted;

            if (auto s = weakState.lock(); s != nullptr && wasCounted)
                s->listenerGone();
        });

        const juce::ScopedLock sl (state->lock);
        state->dropDeadListeners();
        state->listeners.push_back ({ token, std::move (callback) });
        *token = 1;

        if (state->liveListeners++ == 0 && state->onListened)
            state->onListened (true);

        return token;
    }

    // fn (true) runs when the broadcaster gains its first listener, fn (false) when the
    // token of its last one goes; each on the thread that subscribes or lets the token
    // go, under the broadcaster's lock. For the broadcaster's owner, which may have work
    // to do only while someone listens.
    void setListenedCallback (std::function<void (bool)> fn)
    {
        const juce::ScopedLock sl (state->lock);
        state->onListened = std::move (fn);
    }

    bool hasListeners() const
    {
        const juce::ScopedLock sl (state->lock);
        return state->liveListeners > 0;
    }

    void send (Args... args) const
    {
        state->send (args...);
    }

    // Posts a delivery to the message thread. The posted call holds copies of the
    // arguments (so a bank sent this way stays alive until it is delivered) and only a
    // weak reference to the broadcaster, so a delivery that arrives after the
    // broadcaster is gone does nothing. Allocates: not for the audio thread.
    void sendAsync (Args... args) const
    {
        std::weak_ptr<State> weakState = state;
        juce::MessageManager::callAsync ([weakState, args...]
        {
            if (auto s = weakState.lock())
                s->send (args...);
        });
    }

    size_t getNumListenerRecords() const
    {
        const juce::ScopedLock sl (state->lock);
        return state->listeners.size();
    }

private:
    struct State
    {
        juce::CriticalSection lock;
        std::vector<Listener> listeners;
        int sending = 0;   // how many sends are walking the list (a listener may send again)
        size_t liveListeners = 0;   // tokens not yet gone
        std::function<void (bool)> onListened;

        void listenerGone()
        {
            const juce::ScopedLock sl (lock);

            if (--liveListeners == 0 && onListened)
                onListened (false);
        }

        // Not while a send walks the list: it holds positions in it.
        void dropDeadListeners()
        {
            if (sending == 0)
                listeners.erase (std::remove_if (listeners.begin(), listeners.end(),
                                                 [] (const Listener& l) { return l.token.expired(); }),
                                 listeners.end());
        }

        void send (const Args&... args)
        {
            const juce::ScopedLock sl (lock);
            const juce::ScopedValueSetter<int> walking (sending, sending + 1);

            for (size_t i = 0; i < listeners.size();)
            {
                auto token = listeners[i].token;
                auto callback = listeners[i].callback;

                if (token.expired())
                {
                    listeners.erase (listeners.begin() + (std::ptrdiff_t) i);
                    continue;
                }

                if (callback)
                    callback (args...);

                ++i;
            }
        }
    };

    std::shared_ptr<State> state = std::make_shared<State>();
};
