#pragma once

#include "NoteEvent.h"

#include <algorithm>
#include <array>
#include <cstddef>

// The chord player's pending events, kept sorted by due time with no allocation.
// Events due at the same moment stay in the order they were queued. The storage is
// fixed; when it is full a note-off still finds room by dropping the latest note-on.
class NoteEventQueue
{
public:
    static constexpr size_t capacity = 4096;

    bool isEmpty() const noexcept      { return head == tail; }
    size_t size() const noexcept       { return tail - head; }
    const NoteEvent& front() const noexcept { return events[head]; }
    const NoteEvent& operator[] (size_t i) const noexcept { return events[head + i]; }

    void popFront() noexcept
    {
        if (++head == tail)
            head = tail = 0;
    }

    void clear() noexcept { head = tail = 0; }

    void age (int32_t elapsedMs) noexcept
    {
        for (size_t i = head; i < tail; ++i)
            events[i].msUntilDue = saturatingSubtract (events[i].msUntilDue, elapsedMs);
    }

    // Merges a batch, itself sorted by due time, after every queued event due no later
    // than each of its members. Returns how many events of the batch were dropped for
    // lack of room (never a note-off).
    size_t merge (NoteEvent* batch, size_t batchSize) noexcept;

    // Removes every event for which the predicate holds, keeping the order of the rest.
    template <typename Predicate>
    void removeIf (Predicate&& shouldRemove) noexcept
    {
        // std::remove_if writes nothing before the first event it removes, so a release
        // that finds no pending note-on only reads the queue.
        auto* first = events.data() + head;
        tail = head + (size_t) (std::remove_if (first, events.data() + tail, shouldRemove) - first);

        if (head == tail)
            head = tail = 0;
    }

private:
    static int32_t saturatingSubtract (int32_t a, int32_t b) noexcept
    {
        const auto r = (int64_t) a - (int64_t) b;
        return r < INT32_MIN ? INT32_MIN : (r > INT32_MAX ? INT32_MAX : (int32_t) r);
    }

    bool makeRoomFor (const NoteEvent& incoming) noexcept;

    std::array<NoteEvent, capacity> events {};
    size_t head = 0, tail = 0;
};
