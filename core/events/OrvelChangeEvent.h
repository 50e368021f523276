#pragma once

#include <functional>
#include <map>
#include <memory>

// The handle of one OrvelChangeEvent subscription; deleting it unsubscribes.
class OrvelChangeListener
{
public:
    explicit OrvelChangeListener (std::function<void()> unsubscribeFunction)
        : unsubscribe (std::move (unsubscribeFunction)) {}

    ~OrvelChangeListener()
    {
        if (unsubscribe)
            unsubscribe();
    }

    OrvelChangeListener (const OrvelChangeListener&) = delete;
    OrvelChangeListener& operator= (const OrvelChangeListener&) = delete;

private:
    std::function<void()> unsubscribe;
};

// A map of callbacks for the message thread only.
template <typename T>
class OrvelChangeEvent
{
public:
    using Callback = std::function<void (T)>;

    OrvelChangeEvent() = default;
    OrvelChangeEvent (const OrvelChangeEvent&) = delete;
    OrvelChangeEvent& operator= (const OrvelChangeEvent&) = delete;

    // The caller owns the returned handle and must delete it before this event dies.
    OrvelChangeListener* on (Callback callback)
    {
        const int id = nextId()++;
        callbacks->emplace (id, std::move (callback));
        std::weak_ptr<std::map<int, Callback>> weakMap = callbacks;

        return new OrvelChangeListener ([weakMap, id]
        {
            if (auto map = weakMap.lock())
                map->erase (id);
        });
    }

    // Calls every callback in subscription order. Walks a copy of the map, so a callback
    // may subscribe further listeners or delete handles meanwhile; a callback whose
    // handle was deleted during this walk is not called.
    void emit (T value)
    {
        const auto snapshot = *callbacks;

        for (const auto& [id, callback] : snapshot)
            if (callback && callbacks->count (id) != 0)
                callback (value);
    }

    size_t getNumListeners() const { return callbacks->size(); }

private:
    static int& nextId()
    {
        static int counter = 0;
        return counter;
    }

    std::shared_ptr<std::map<int, Callback>> callbacks = std::make_shared<std::map<int, Callback>>();
};
