#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

// The thread one request of the chord service runs on. It can be cancelled from
// another thread: the stream it is waiting on is aborted and the request ends early.
class RequestWorker : public juce::Thread
{
public:
    using Body = std::function<void (RequestWorker&)>;

    RequestWorker (const juce::String& name, Body body);
    ~RequestWorker() override;

    void run() override;

    // The frame registers the stream it waits on, so that cancel() can abort it.
    void setActiveStream (juce::WebInputStream* stream);

    // Asks the request to end and aborts its stream; does not wait.
    void cancel();

    bool isCancelled() const { return threadShouldExit(); }
    bool hasFinished() const { return finished.load(); }

private:
    Body body;
    juce::CriticalSection streamLock;
    juce::WebInputStream* activeStream = nullptr;
    std::atomic<bool> finished { false };

    JUCE_DECLARE_NON_COPYABLE (RequestWorker)
};
