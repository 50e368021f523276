#include "core/audio/NoteEventQueue.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace
{
    NoteEvent on (uint8_t note, int32_t due, uint8_t key = 0)  { return { note, key == 0 ? note : key, true, 1, 90, due, false }; }
    NoteEvent off (uint8_t note, int32_t due, uint8_t key = 0) { return { note, key == 0 ? note : key, false, 1, 100, due, false }; }

    std::string describe (const NoteEvent& e)
    {
        return (e.isNoteOn ? "+" : "-") + std::to_string (e.note) + "@" + std::to_string (e.msUntilDue);
    }

    // "+60@10" for a note-on of 60 due in 10 ms.
    std::vector<std::string> contents (const NoteEventQueue& q)
    {
        std::vector<std::string> out;
        q.forEach ([&] (const NoteEvent& e) { out.push_back (describe (e)); });
        EXPECT_EQ (out.size(), q.size());
        return out;
    }

    // Takes every event out, in order.
    std::vector<std::string> drain (NoteEventQueue& q)
    {
        std::vector<std::string> out;

        NoteEvent e;

        while (q.popDue (INT_MAX, e))
            out.push_back (describe (e));

        EXPECT_TRUE (q.isEmpty());
        return out;
    }

    using Contents = std::vector<std::string>;

    void add (NoteEventQueue& q, std::vector<NoteEvent> batch)
    {
        EXPECT_EQ (q.merge (batch.data(), batch.size()), 0u);
    }
}

TEST (NoteEventQueue, MergesByDueTimeKeepingQueueOrderForEqualTimes)
{
    auto q = std::make_unique<NoteEventQueue>();
    add (*q, { on (60, 0), on (64, 10), on (67, 20) });
    add (*q, { off (50, 0), on (70, 10), on (72, 30) });
    add (*q, { off (60, 10) });

    EXPECT_EQ (contents (*q), (Contents { "+60@0", "-50@0", "+64@10", "+70@10", "-60@10", "+67@20", "+72@30" }));

    q->withdraw (64);
    q->withdraw (72);
    EXPECT_EQ (contents (*q), (Contents { "+60@0", "-50@0", "+70@10", "-60@10", "+67@20" }));

    NoteEvent first;
    ASSERT_TRUE (q->popDue (0, first));
    EXPECT_EQ (describe (first), "+60@0");
    EXPECT_FALSE (q->popDue (-1, first));   // the next is due at 0
    q->age (15);
    EXPECT_EQ (contents (*q), (Contents { "-50@-15", "+70@-5", "-60@-5", "+67@5" }));
    EXPECT_EQ (drain (*q), (Contents { "-50@-15", "+70@-5", "-60@-5", "+67@5" }));
}

TEST (NoteEventQueue, NoteOffsDueAtOnceTakeThePlaceAMergeWouldGiveThem)
{
    // The same events queued both ways, in the same order, come out in the same order:
    // after everything due now or earlier that was queued before them, before anything
    // queued after them or due later.
    auto merged = std::make_unique<NoteEventQueue>();
    auto listed = std::make_unique<NoteEventQueue>();

    auto both = [&] (std::vector<NoteEvent> batch, bool atOnce)
    {
        add (*merged, batch);

        if (atOnce)
        {
            for (const auto& e : batch)
                listed->addNoteOffsDueNow (e.triggerNote, &e.note, 1, false);
        }
        else
            add (*listed, batch);
    };

    both ({ on (60, 0), on (64, 10), on (67, 20) }, false);
    both ({ off (50, 0), off (51, 0) }, true);
    both ({ on (70, 0), on (72, 10) }, false);
    merged->age (10);
    listed->age (10);
    both ({ off (52, 0) }, true);
    both ({ on (74, 0) }, false);
    both ({ off (53, 0) }, true);

    const Contents expected { "+60@-10", "-50@-10", "-51@-10", "+70@-10", "+64@0", "+72@0", "-52@0", "+74@0", "-53@0", "+67@10" };
    EXPECT_EQ (contents (*merged), expected);
    EXPECT_EQ (contents (*listed), expected);
    EXPECT_EQ (drain (*listed), expected);
}

TEST (NoteEventQueue, WithdrawnNoteOnsNeverComeOutAndLaterOnesOfTheKeyDo)
{
    auto q = std::make_unique<NoteEventQueue>();
    add (*q, { on (60, 0, 48), on (64, 20, 48), on (67, 40, 48) });
    add (*q, { on (62, 10, 50) });
    const uint8_t released[] = { 60 };
    q->addNoteOffsDueNow (48, released, 1, true);

    q->withdraw (48);   // note-ons only: its note-off stays
    EXPECT_EQ (q->size(), 2u);

    // Pressed again: the new note-ons of the key are not withdrawn with the old ones.
    add (*q, { on (60, 30, 48) });
    EXPECT_EQ (contents (*q), (Contents { "-60@0", "+62@10", "+60@30" }));
    EXPECT_EQ (drain (*q), (Contents { "-60@0", "+62@10", "+60@30" }));
}

TEST (NoteEventQueue, WithdrawnNoteOnsMakeRoomFirstWhenTheQueueIsFull)
{
    auto q = std::make_unique<NoteEventQueue>();

    for (size_t i = 0; i < NoteEventQueue::capacity - 1; ++i)
        add (*q, { on ((uint8_t) (i % 128), 1000 + (int32_t) i, 48) });

    add (*q, { on (30, 5, 30) });
    q->withdraw (48);
    EXPECT_EQ (q->size(), 1u);

    // The queue is full of withdrawn note-ons: they go, nothing that will sound does.
    add (*q, { on (31, 6, 31), on (32, 7, 32) });
    const uint8_t released[] = { 30 };
    q->addNoteOffsDueNow (30, released, 1, false);
    EXPECT_EQ (drain (*q), (Contents { "-30@0", "+30@5", "+31@6", "+32@7" }));
}

TEST (NoteEventQueue, AgingAnOldEventNeverWrapsItBackIntoTheFuture)
{
    auto q = std::make_unique<NoteEventQueue>();
    add (*q, { on (60, 0) });
    q->age (INT_MAX);
    q->age (INT_MAX);
    NoteEvent e;
    ASSERT_TRUE (q->popDue (INT_MIN, e));
    EXPECT_EQ (e.msUntilDue, INT_MIN);
}

TEST (NoteEventQueue, WhenFullANoteOffTakesThePlaceOfTheLastNoteOn)
{
    auto q = std::make_unique<NoteEventQueue>();

    for (size_t i = 0; i < NoteEventQueue::capacity; ++i)
        add (*q, { on ((uint8_t) (i % 128), (int32_t) i) });

    // A new note-on is the one to go.
    NoteEvent late = on (1, 0);
    EXPECT_EQ (q->merge (&late, 1), 1u);
    EXPECT_EQ (q->size(), NoteEventQueue::capacity);

    // A note-off gets in, in due order, in place of the note-on due last.
    NoteEvent release[] = { off (5, 0), off (6, 0) };
    EXPECT_EQ (q->merge (release, 2), 0u);
    ASSERT_EQ (q->size(), NoteEventQueue::capacity);

    const auto c = contents (*q);
    EXPECT_EQ (Contents (c.begin(), c.begin() + 3), (Contents { "+0@0", "-5@0", "-6@0" }));
    EXPECT_EQ (c.back(), "+" + std::to_string ((NoteEventQueue::capacity - 3) % 128) + "@" + std::to_string (NoteEventQueue::capacity - 3));

    // Room freed at the front is used before anything is given up.
    NoteEvent taken;

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (q->popDue (INT_MAX, taken));

    NoteEvent more[] = { on (9, 5000), on (10, 5001), on (11, 5002), on (12, 5003) };
    EXPECT_EQ (q->merge (more, 4), 1u);
    EXPECT_EQ (q->size(), NoteEventQueue::capacity);
    EXPECT_EQ (contents (*q).back(), "+11@5002");
}
