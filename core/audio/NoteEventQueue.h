#pragma once

#include "NoteEvent.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The chord player's pending events, in due order, with no allocation. Events due at
// the same moment come out in the order they were queued.
//
// Two stores make up the order: timed events, kept sorted by due time, and a list of
// note-offs added to come out at once (a release), which is sorted by itself because its
// events are added in time order and age together. Taking the next event compares the
// heads of both, so adding a release costs what it adds, never a shift of the events
// queued behind it.
//
// Withdrawing a trigger key's pending note-ons costs nothing up front: they stay where
// they are and are skipped when they come up, or cleared away when room runs out.
//
// The stores hold `capacity` events together. When they are full, a note-off still
// finds room by dropping the note-on due last.
class NoteEventQueue
{
public:
    static constexpr size_t capacity = 4096;

    // Events still to come out; withdrawn note-ons are not counted.
    size_t size() const noexcept   { return timedTail - timedHead + nowTail - nowHead - numWithdrawn; }
    bool isEmpty() const noexcept  { return size() == 0; }

    // Takes out the next event in due order into `next` when it is due within limitMs;
    // returns false, taking nothing, when none is. Withdrawn note-ons are dropped on the way.
    bool popDue (int32_t limitMs, NoteEvent& next) noexcept
    {
        for (;;)
        {
            const bool haveTimed = timedHead < timedTail;

            if (nowHead < nowTail && (! haveTimed || comesFirst (now[nowHead], timed[timedHead])))
            {
                // Only note-offs, which are never withdrawn.
                if (now[nowHead].msUntilDue > limitMs)
                    return false;

                next = now[nowHead];

                if (++nowHead == nowTail)
                    nowHead = nowTail = 0;

                return true;
            }

            if (! haveTimed || timed[timedHead].msUntilDue > limitMs)
                return false;

            const auto& e = timed[timedHead];
            const bool withdrawn = isWithdrawn (e);

            if (withdrawn)
                --numWithdrawn;
            else if (e.isNoteOn)
                --pendingNoteOns[e.triggerNote];

            if (! withdrawn)
                next = e;

            if (++timedHead == timedTail)
                timedHead = timedTail = 0;

            if (! withdrawn)
                return true;
        }
    }

    void clear() noexcept;

    // Lowers the due time of every stored event.
    void age (int32_t elapsedMs) noexcept;

    // Merges a batch, itself sorted by due time, after every queued event due no later
    // than each of its members. Returns how many events of the batch were dropped for
    // lack of room (never a note-off while a note-on can make way).
    size_t merge (NoteEvent* batch, size_t batchSize) noexcept;

    // Adds the note-offs of a released trigger key (channel 1, velocity 100), due at once
    // and after every queued event due now or earlier: the place merge would give them,
    // in constant time each.
    void addNoteOffsDueNow (uint8_t triggerKey, const uint8_t* notes, size_t count, bool fromChord) noexcept
    {
        if (stored() + count > capacity || nowTail + count > capacity)
        {
            addNoteOffsWhenFull (triggerKey, notes, count, fromChord);
            return;
        }

        for (size_t i = 0; i < count; ++i)
            now[nowTail++] = { notes[i], triggerKey, false, 1, 100, 0, false, fromChord, nextSequence++ };
    }

    // Every queued note-on of the trigger key will never come out.
    void withdraw (uint8_t triggerKey) noexcept;

    // Calls fn (const NoteEvent&) for every event still to come out, in due order. For
    // inspection; it walks the whole queue.
    template <typename Fn>
    void forEach (Fn&& fn) const
    {
        size_t t = timedHead, n = nowHead;

        while (t < timedTail || n < nowTail)
        {
            const bool takeNow = t == timedTail || (n < nowTail && comesFirst (now[n], timed[t]));
            const auto& e = takeNow ? now[n++] : timed[t++];

            if (! isWithdrawn (e))
                fn (e);
        }
    }

private:
    static int32_t saturatingSubtract (int32_t a, int32_t b) noexcept
    {
        const auto r = (int64_t) a - (int64_t) b;
        return r < INT32_MIN ? INT32_MIN : (r > INT32_MAX ? INT32_MAX : (int32_t) r);
    }

    // Due order, then queueing order; sequence numbers may wrap.
    static bool comesFirst (const NoteEvent& a, const NoteEvent& b) noexcept
    {
        if (a.msUntilDue != b.msUntilDue)
            return a.msUntilDue < b.msUntilDue;

        return (int32_t) (a.sequence - b.sequence) < 0;
    }

    bool isWithdrawn (const NoteEvent& e) const noexcept
    {
        return e.isNoteOn && (int32_t) (e.sequence - withdrawnBefore[e.triggerNote]) < 0;
    }

    size_t stored() const noexcept { return timedTail - timedHead + nowTail - nowHead; }

    // Stamps a note-on that is about to be stored.
    void noteStored (NoteEvent& e) noexcept;
    void noteRemoved (const NoteEvent& e) noexcept;

    void addNoteOffsWhenFull (uint8_t triggerKey, const uint8_t* notes, size_t count, bool fromChord) noexcept;
    void compactTimed() noexcept;
    void dropWithdrawn() noexcept;
    bool makeRoomFor (const NoteEvent& incoming) noexcept;

    std::array<NoteEvent, capacity> timed {};
    std::array<NoteEvent, capacity> now {};
    size_t timedHead = 0, timedTail = 0;
    size_t nowHead = 0, nowTail = 0;

    uint32_t nextSequence = 0;
    size_t numWithdrawn = 0;

    // Per trigger key: note-ons queued before this sequence number are withdrawn, and how
    // many of its note-ons are queued and not withdrawn.
    uint32_t withdrawnBefore[128] {};
    uint32_t pendingNoteOns[128] {};
};
