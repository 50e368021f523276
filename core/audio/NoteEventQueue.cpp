/*
 * Keeps pending note events in two arrays, each a window from head to tail: one sorted by due
 * time, the other filled in arrival order with note-offs due at once. Both share one capacity and
 * one run of sequence numbers. Withdrawing a key's note-ons moves nothing; it shifts a per-key
 * mark and two counts, and the stale entries are skipped or squeezed out later. Adding, removing
 * and withdrawing must therefore keep those counts in step with what is stored.
 */
#include "NoteEventQueue.h"

#include <algorithm>
#include <cstring>

void NoteEventQueue::noteStored (NoteEvent& e) noexcept
{
    e.sequence = nextSequence++;

    if (! e.isNoteOn)
        return;

    auto& pending = pendingNoteOns[e.triggerNote];

    // With none of the key's note-ons pending, everything of it still stored is
    // withdrawn already: move the mark up, so it never falls a wrap of the sequence
    // numbers behind.
    if (pending == 0)
        withdrawnBefore[e.triggerNote] = e.sequence;

    ++pending;
}

void NoteEventQueue::noteRemoved (const NoteEvent& e) noexcept
{
    // A withdrawn note-on already left its key's pending count in withdraw, so only one of the two
    // counts may drop here.
    if (isWithdrawn (e))
        --numWithdrawn;
    else if (e.isNoteOn)
        --pendingNoteOns[e.triggerNote];
}

void NoteEventQueue::clear() noexcept
{
    timedHead = timedTail = nowHead = nowTail = 0;
    numWithdrawn = 0;
    std::fill (std::begin (pendingNoteOns), std::end (pendingNoteOns), 0u);
}

void NoteEventQueue::age (int32_t elapsedMs) noexcept
{
    // Taking the same amount from every entry keeps the array sorted. Saturation stops a very late
    // event from wrapping round to a large positive delay.
    for (size_t i = timedHead; i < timedTail; ++i)
        timed[i].msUntilDue = saturatingSubtract (timed[i].msUntilDue, elapsedMs);

    for (size_t i = nowHead; i < nowTail; ++i)
        now[i].msUntilDue = saturatingSubtract (now[i].msUntilDue, elapsedMs);
}

void NoteEventQueue::withdraw (uint8_t triggerKey) noexcept
{
    const auto key = (size_t) (triggerKey & 127);
    // With three note-ons pending, numWithdrawn grows by 3 and the key's count becomes 0. The mark
    // is the next number to be given out, so notes from a later press of the key stay live.
    numWithdrawn += pendingNoteOns[key];
    pendingNoteOns[key] = 0;
    withdrawnBefore[key] = nextSequence;
}

//==============================================================================
void NoteEventQueue::compactTimed() noexcept
{
    if (timedHead == 0)
        return;

    std::memmove (timed.data(), timed.data() + timedHead, (timedTail - timedHead) * sizeof (NoteEvent));
    timedTail -= timedHead;
    timedHead = 0;
}

void NoteEventQueue::dropWithdrawn() noexcept
{
    // remove_if keeps the survivors in order, so the timed array stays sorted. The per-key counts
    // need no change, as withdraw has already zeroed them.
    auto keep = [this] (NoteEvent* first, NoteEvent* last)
    {
        return (size_t) (std::remove_if (first, last, [this] (const NoteEvent& e) { return isWithdrawn (e); }) - first);
    };

    timedTail = timedHead + keep (timed.data() + timedHead, timed.data() + timedTail);
    nowTail = nowHead + keep (now.data() + nowHead, now.data() + nowTail);
    numWithdrawn = 0;
}

bool NoteEventQueue::makeRoomFor (const NoteEvent& incoming) noexcept
{
    if (stored() < capacity)
        return true;

    if (numWithdrawn > 0)
    {
        dropWithdrawn();

        if (stored() < capacity)
            return true;
    }

    // A note-on never pushes out another event; merge counts it as dropped instead.
    if (incoming.isNoteOn)
        return false;

    // Full of pending events: give up the note-on that would sound last.
    for (size_t i = timedTail; i-- > timedHead;)
    {
        if (timed[i].isNoteOn)
        {
            noteRemoved (timed[i]);
            std::memmove (timed.data() + i, timed.data() + i + 1, (timedTail - i - 1) * sizeof (NoteEvent));
            --timedTail;
            return true;
        }
    }

    return false;
}

size_t NoteEventQueue::merge (NoteEvent* batch, size_t batchSize) noexcept
{
    if (stored() + batchSize <= capacity)
    {
        // Free slots may lie before the head. The capacity check above guarantees that the batch
        // fits once they are reclaimed.
        if (timedTail + batchSize > capacity)
            compactTimed();

        for (size_t b = 0; b < batchSize; ++b)
            noteStored (batch[b]);

        // One pass from the back: an event of the batch goes after every queued event
        // due at the same time or earlier.
        size_t i = timedTail, j = batchSize, out = timedTail + batchSize;

        // The batch must already be sorted by due time. Queued 0, 10, 30 with batch 10, 20 gives
        // 0, 10, 10, 20, 30: 30 moves back, then 20 and the new 10 are placed, and the rest stays
        // put.
        while (j > 0)
        {
            if (i > timedHead && timed[i - 1].msUntilDue > batch[j - 1].msUntilDue)
                timed[--out] = timed[--i];
            else
                timed[--out] = batch[--j];
        }

        timedTail += batchSize;
        return 0;
    }

    // Full: place the events one at a time, letting note-offs push out the note-ons that
    // would sound last.
    size_t dropped = 0;

    for (size_t b = 0; b < batchSize; ++b)
    {
        if (! makeRoomFor (batch[b]))
        {
            ++dropped;
            continue;
        }

        if (timedTail == capacity)
            compactTimed();

        noteStored (batch[b]);

        auto* first = timed.data() + timedHead;
        auto* last  = timed.data() + timedTail;
        auto* pos = std::upper_bound (first, last, batch[b].msUntilDue,
                                      [] (int32_t due, const NoteEvent& e) { return due < e.msUntilDue; });

        std::memmove (pos + 1, pos, (size_t) (last - pos) * sizeof (NoteEvent));
        *pos = batch[b];
        ++timedTail;
    }

    return dropped;
}

void NoteEventQueue::addNoteOffsWhenFull (uint8_t triggerKey, const uint8_t* notes, size_t count, bool fromChord) noexcept
{
    for (size_t i = 0; i < count; ++i)
    {
        const NoteEvent e { notes[i], triggerKey, false, 1, 100, 0, false, fromChord };

        if (! makeRoomFor (e))
            continue;   // only when every stored event is a note-off

        // makeRoomFor left at least one slot free, so a tail at the end means the head has
        // advanced and the move opens space.
        if (nowTail == capacity)
        {
            std::memmove (now.data(), now.data() + nowHead, (nowTail - nowHead) * sizeof (NoteEvent));
            nowTail -= nowHead;
            nowHead = 0;
        }

        now[nowTail] = e;
        now[nowTail++].sequence = nextSequence++;
    }
}
