#include "NoteEventQueue.h"

#include <algorithm>
#include <cstring>

bool NoteEventQueue::makeRoomFor (const NoteEvent& incoming) noexcept
{
    if (tail < capacity)
        return true;

    if (head > 0)
    {
        std::memmove (events.data(), events.data() + head, (tail - head) * sizeof (NoteEvent));
        tail -= head;
        head = 0;
        return true;
    }

    if (incoming.isNoteOn)
        return false;

    // Full of pending events: give up the note-on that would sound last.
    for (size_t i = tail; i-- > head;)
    {
        if (events[i].isNoteOn)
        {
            std::memmove (events.data() + i, events.data() + i + 1, (tail - i - 1) * sizeof (NoteEvent));
            --tail;
            return true;
        }
    }

    return false;
}

size_t NoteEventQueue::merge (NoteEvent* batch, size_t batchSize) noexcept
{
    if (tail + batchSize > capacity && head > 0)
    {
        std::memmove (events.data(), events.data() + head, (tail - head) * sizeof (NoteEvent));
        tail -= head;
        head = 0;
    }

    if (tail + batchSize <= capacity)
    {
        // One pass from the back: an event of the batch goes after every queued event
        // due at the same time or earlier.
        size_t i = tail, j = batchSize, out = tail + batchSize;

        while (j > 0)
        {
            if (i > head && events[i - 1].msUntilDue > batch[j - 1].msUntilDue)
                events[--out] = events[--i];
            else
                events[--out] = batch[--j];
        }

        tail += batchSize;
        return 0;
    }

    // The queue is full: place the events one at a time, letting note-offs push out
    // the note-ons that would sound last.
    size_t dropped = 0;

    for (size_t b = 0; b < batchSize; ++b)
    {
        if (! makeRoomFor (batch[b]))
        {
            ++dropped;
            continue;
        }

        auto* first = events.data() + head;
        auto* last  = events.data() + tail;
        auto* pos = std::upper_bound (first, last, batch[b].msUntilDue,
                                      [] (int32_t due, const NoteEvent& e) { return due < e.msUntilDue; });

        std::memmove (pos + 1, pos, (size_t) (last - pos) * sizeof (NoteEvent));
        *pos = batch[b];
        ++tail;
    }

    return dropped;
}
