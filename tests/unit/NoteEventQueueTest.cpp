/*
 * Pins down how the queue of timed notes orders, ages and drops its events. The tests build events
 * with on() and off(), merge them in batches and mostly compare the whole queue as short strings.
 * merge() keeps due order within a fixed capacity and returns how many of the new events did not
 * get in.
 */
#include "core/NoteEventQueue.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace
{
    NoteEvent on (uint8_t note, int32_t due)  { return { note, note, true, 1, 90, due, false }; }
    NoteEvent off (uint8_t note, int32_t due) { return { note, note, false, 1, 100, due, false }; }

    // "+60@10" for a note-on of 60 due in 10 ms.
    std::vector<std::string> contents (const NoteEventQueue& q)
    {
        std::vector<std::string> out;

        for (size_t i = 0; i < q.size(); ++i)
            out.push_back ((q[i].isNoteOn ? "+" : "-") + std::to_string (q[i].note) + "@" + std::to_string (q[i].msUntilDue));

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
    // Lands behind 64 and 70, which are due at 10 as well, and ahead of 67, due at 20.
    add (*q, { off (60, 10) });

    EXPECT_EQ (contents (*q), (Contents { "+60@0", "-50@0", "+64@10", "+70@10", "-60@10", "+67@20", "+72@30" }));

    q->removeIf ([] (const NoteEvent& e) { return e.note == 64 || e.note == 72; });
    EXPECT_EQ (contents (*q), (Contents { "+60@0", "-50@0", "+70@10", "-60@10", "+67@20" }));

    q->popFront();
    // Aging by 15 turns 0, 10 and 20 into -15, -5 and 5: overdue events go negative and stay
    // queued.
    q->age (15);
    EXPECT_EQ (contents (*q), (Contents { "-50@-15", "+70@-5", "-60@-5", "+67@5" }));
}

TEST (NoteEventQueue, AgingAnOldEventNeverWrapsItBackIntoTheFuture)
{
    auto q = std::make_unique<NoteEventQueue>();
    add (*q, { on (60, 0) });
    q->age (INT_MAX);
    // The first call leaves -INT_MAX, one above INT_MIN; the second would pass the lower limit, so
    // the time stops there.
    q->age (INT_MAX);
    EXPECT_EQ (q->front().msUntilDue, INT_MIN);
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
    // The result counts new events left out, not queued ones pushed out: the note-ons due at
    // capacity - 1 and capacity - 2 go, and it is still 0. That leaves capacity - 3 at the back.
    EXPECT_EQ (q->merge (release, 2), 0u);
    ASSERT_EQ (q->size(), NoteEventQueue::capacity);

    const auto c = contents (*q);
    EXPECT_EQ (Contents (c.begin(), c.begin() + 3), (Contents { "+0@0", "-5@0", "-6@0" }));
    EXPECT_EQ (c.back(), "+" + std::to_string ((NoteEventQueue::capacity - 3) % 128) + "@" + std::to_string (NoteEventQueue::capacity - 3));

    // Room freed at the front is used before anything is given up.
    q->popFront();
    q->popFront();
    q->popFront();
    // Three places are free, so 9, 10 and 11 fit and 12, due last, is left out.
    NoteEvent more[] = { on (9, 5000), on (10, 5001), on (11, 5002), on (12, 5003) };
    EXPECT_EQ (q->merge (more, 4), 1u);
    EXPECT_EQ (q->size(), NoteEventQueue::capacity);
    EXPECT_EQ (contents (*q).back(), "+11@5002");
}
