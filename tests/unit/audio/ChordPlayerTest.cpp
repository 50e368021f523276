/*
 * Drives a ChordPlayer from the test thread, or from a thread standing in for the audio side, and
 * compares the note events it lets out with written-out lists. A bank handed over with
 * setChordBank takes effect only at the next takePendingBank; then the queue is aged, keys are
 * pressed or released, and due events are popped. That order matters, because a note queued in a
 * block must not be aged by the same block. Note counts rise and fall as events are popped, while
 * announcements wait until deliverAnnouncements or the player's timer passes them on. The last
 * tests replace banks while another thread plays and watch when and where the old ones are
 * destroyed.
 */
#include "core/model/ChordBank.h"
#include "core/model/ChordPack.h"
#include "core/audio/ChordPlayer.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
    // Keeps the notes in the order given, so a test can pass them unsorted and see the player do
    // the ordering. The values are narrowed to int8_t, which lets a test pass a negative note such
    // as -3.
    Chord chordOf (const std::vector<int>& notes, int transpose = 0)
    {
        Chord c;
        c.name = "chord";

        for (auto n : notes)
            c.addNote ((int8_t) n);

        c.transpose = (int8_t) transpose;
        return c;
    }

    // A bank mapping each given key to a chord of the given notes.
    std::shared_ptr<orvel::ChordBank> bankWith (const std::vector<std::pair<int, std::vector<int>>>& keys)
    {
        auto bank = std::make_shared<orvel::ChordBank> ("bank", "session");

        for (const auto& [key, notes] : keys)
            bank->addChord (chordOf (notes), (uint8_t) key);

        return bank;
    }

    // "+60" for a note-on of 60, "-60" for a note-off.
    std::vector<std::string> describe (const std::vector<NoteEvent>& events)
    {
        // Leaves out times, velocities and channels; a test that cares about those looks at the
        // events themselves.
        std::vector<std::string> out;

        for (const auto& e : events)
            out.push_back ((e.isNoteOn ? "+" : "-") + std::to_string (e.note));

        return out;
    }

    using Notes = std::vector<std::string>;

    // The events a player has yet to let out, in due order.
    std::vector<NoteEvent> queuedIn (const ChordPlayer& p)
    {
        // Reads without popping, so nothing is counted as sounding and the queue stays as it was.
        std::vector<NoteEvent> out;
        p.getQueue().forEach ([&] (const NoteEvent& e) { out.push_back (e); });
        return out;
    }

    // For a bank change whose note-offs a test does not look at.
    const auto ignoreNoteOff = [] (uint8_t) {};

    constexpr uint8_t chordKey = 48;     // C4 E4 G4 in most tests
    constexpr uint8_t freeKey = 30;      // triggers no chord

    class ChordPlayerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            player.setStrumDirection (1);   // lowest note first: a known order
            player.velocityLevel = 90;
        }

        // One audio block as the processor runs it: pick up a new bank, age the queue by
        // the block's length, hand over the block's keys, take out every due event.
        std::vector<NoteEvent> block (const std::function<void()>& input = {}, int32_t ms = 10)
        {
            // The bank comes first so that this block's keys already play from it. Ageing comes
            // before the input, so a note queued with 20 ms to go still has all 20 at the end of
            // this block, 10 after the next and 0 in the third.
            player.takePendingBank (ignoreNoteOff);
            player.ageQueue (ms);

            if (input)
                input();

            std::vector<NoteEvent> out;

            // Popping is also what makes a note count as sounding, so a note left in the queue
            // does not show up in getSoundingCount.
            while (auto e = player.popDueEvent())
                out.push_back (*e);

            return out;
        }

        Notes play (const std::function<void()>& input = {}, int32_t ms = 10)
        {
            // With ms at 0 a block handles input without moving time forward, which lets a test
            // compare the queue before and after.
            return describe (block (input, ms));
        }

        // Makes the bank current as the processor would and clears the request for All
        // Notes Off that the change raises.
        void use (std::shared_ptr<orvel::ChordBank> bank)
        {
            player.setChordBank (std::move (bank));
            player.takePendingBank (ignoreNoteOff);
            // Cleared last, after both steps of the change, so that a test looking at the flag
            // later sees only what it caused itself.
            player.allNotesOffPending = false;
        }

        std::vector<NoteEvent> queued() const { return queuedIn (player); }

        // Presses the key, returns what it queued, and withdraws it again (its note-ons
        // have not been let out, so nothing stays queued).
        std::vector<NoteEvent> pressAndWithdraw (uint8_t key)
        {
            // Expects an idle queue and a key that is up: queued() returns everything waiting, and
            // pressing a held key queues nothing.
            player.noteOn (key);
            auto out = queued();
            // Without the release the key would stay held and the next call would return an empty
            // list.
            player.noteOff (key);
            return out;
        }

        ChordPlayer player;
    };
}

//==============================================================================
TEST_F (ChordPlayerTest, StrumDelaySpreadsAChordByNotePosition)
{
    // The notes are given out of order to show that the strum goes by pitch and not by their place
    // in the chord.
    use (bankWith ({ { chordKey, { 67, 60, 64 } } }));

    for (const int delay : { 0, 20, 40 })
    {
        SCOPED_TRACE (delay);
        player.strumDelayMs = delay;
        const auto events = pressAndWithdraw (chordKey);

        ASSERT_EQ (events.size(), 3u);
        EXPECT_EQ (describe (events), (Notes { "+60", "+64", "+67" }));

        for (size_t i = 0; i < 3; ++i)
        {
            // The first note is due at once and each later one a full delay after the one before:
            // with 40 ms that is 0, 40 and 80.
            EXPECT_EQ (events[i].msUntilDue, (int32_t) i * delay);
            EXPECT_EQ (events[i].triggerNote, chordKey);
            EXPECT_EQ (events[i].channel, 1);
            EXPECT_EQ (events[i].velocity, 90);
        }
    }
}

TEST_F (ChordPlayerTest, StrummedNotesComeOutInTheBlockTheyFallDueIn)
{
    use (bankWith ({ { chordKey, { 60, 64, 67 } } }));
    player.strumDelayMs = 20;

    // 10 ms blocks: due at 0, 20 and 40 ms, each let out once 2 ms or less remain.
    std::vector<Notes> blocks;
    blocks.push_back (play ([&] { player.noteOn (chordKey); }));

    for (int i = 0; i < 5; ++i)
        blocks.push_back (play());

    // After the press, 64 has 20 ms left, then 10, then 0 in the third block. 67 starts at 40 and
    // reaches 0 in the fifth. The sixth block shows that nothing follows.
    EXPECT_EQ (blocks, (std::vector<Notes> { { "+60" }, {}, { "+64" }, {}, { "+67" }, {} }));
}

TEST_F (ChordPlayerTest, AnEventIsDueWithTwoMillisecondsOrLessToGo)
{
    use (bankWith ({ { chordKey, { 60, 64 } } }));

    struct Case { int delay; Notes secondBlock; };

    for (const auto& c : { Case { 12, { "+64" } }, Case { 13, {} } })
    {
        SCOPED_TRACE (c.delay);
        player.strumDelayMs = c.delay;

        // The second note is queued with the full delay and is first aged in the next block: 12 -
        // 10 leaves 2, 13 - 10 leaves 3.
        EXPECT_EQ (play ([&] { player.noteOn (chordKey); }), (Notes { "+60" }));
        EXPECT_EQ (play(), c.secondBlock);   // 2 ms left is due, 3 ms is not

        // With 12 ms both notes sound and are released here; with 13 ms the second is still queued
        // and is withdrawn. Either way the next delay must start with an empty queue and the key
        // up.
        play ([&] { player.noteOff (chordKey); });
        play();
        EXPECT_EQ (player.getNumQueuedEvents(), 0u);
    }
}

TEST_F (ChordPlayerTest, StrumDirectionsOrderSuccessiveChords)
{
    // The directions are set one after another and only the last stays in force; the earlier ones
    // show what alternation starts from. The chords are the orders expected from three presses in
    // a row.
    struct Case { std::vector<int> directions; std::vector<Notes> chords; };
    const Notes up { "+60", "+64", "+67" }, down { "+67", "+64", "+60" };

    const Case cases[] = {
        { { 1 },    { up, up, up } },
        { { 2 },    { down, down, down } },
        { { 1, 3 }, { up, down, up } },      // alternating starts from the current direction
        { { 2, 3 }, { down, up, down } },
        { { 3, 1 }, { up, up, up } },
    };

    for (const auto& c : cases)
    {
        // Alternation carries over from chord to chord and from the direction set before, so a
        // shared player would let one case change the next.
        ChordPlayer fresh;
        fresh.setChordBank (bankWith ({ { chordKey, { 64, 67, 60 } } }));
        fresh.takePendingBank (ignoreNoteOff);
        // A delay above 0 gives every note its own due time, so the order of the queue is the
        // order of the strum.
        fresh.strumDelayMs = 20;

        for (auto d : c.directions)
            fresh.setStrumDirection (d);

        std::vector<Notes> played;

        for (size_t i = 0; i < c.chords.size(); ++i)
        {
            fresh.noteOn (chordKey);
            played.push_back (describe (queuedIn (fresh)));
            // Releasing withdraws the whole chord, which leaves the queue holding just the next
            // one. The withdrawn chord still counts as a turn for alternation.
            fresh.noteOff (chordKey);
        }

        EXPECT_EQ (played, c.chords) << "directions " << ::testing::PrintToString (c.directions);
    }
}

TEST_F (ChordPlayerTest, RandomOrderShufflesEveryChordAfresh)
{
    use (bankWith ({ { chordKey, { 60, 64, 67, 71 } } }));
    player.setStrumDirection (0);
    player.strumDelayMs = 10;

    std::set<std::vector<int>> orders;
    std::set<int> firstNotes;

    for (int i = 0; i < 400; ++i)
    {
        // With 10 ms between notes, the order in the queue is the shuffled order.
        std::vector<int> order;

        for (const auto& e : pressAndWithdraw (chordKey))
            order.push_back (e.note);

        auto sorted = order;
        std::sort (sorted.begin(), sorted.end());
        // Sorting brings back the four notes, so the shuffle neither loses nor repeats one.
        ASSERT_EQ (sorted, (std::vector<int> { 60, 64, 67, 71 }));

        orders.insert (order);
        firstNotes.insert (order.front());
    }

    // Chords pressed in quick succession do not repeat one order.
    EXPECT_EQ (firstNotes.size(), 4u);
    // Four notes have 24 orders, and 400 fair shuffles show nearly all of them. Asking for more
    // than 12 leaves wide room for chance, yet fails if the order merely rotates or flips.
    EXPECT_GT (orders.size(), 12u);
    EXPECT_EQ (player.getChordBank()->chords[0].notes[0], 60);   // the bank's chord keeps its order
}

TEST_F (ChordPlayerTest, StrumHumanizeDrawsWithinItsRange)
{
    use (bankWith ({ { chordKey, { 60, 64, 67 } } }));

    // lo and hi bound the delay drawn for one step of the strum. The second note is one step in,
    // so its due time is the drawn delay itself.
    struct Case { int32_t delay; double humanize; int lo, hi; };
    const Case cases[] = {
        { 20, 0.5, 10, 29 },        // r = 10: from delay - r up to delay + r - 1
        { 20, 1.0, 0, 39 },
        { 10, 0.05, 9, 10 },        // r = 0.5 rounds away from zero to 1
        { 3, 0.1, 3, 3 },           // r below 0.5: no variation drawn
        { 20, 0.0, 20, 20 },
        // Settings from outside are kept to the controls' ranges.
        { 1000, 0.0, 150, 150 },
        { -20, 0.5, 0, 0 },
        { 20, 5.0, 0, 39 },
        { 20, -1.0, 20, 20 },
        { 20, std::numeric_limits<double>::quiet_NaN(), 20, 20 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "delay " << c.delay << ", humanize " << c.humanize);
        player.strumDelayMs = c.delay;
        player.strumHumanize = c.humanize;

        int seenLo = std::numeric_limits<int>::max(), seenHi = std::numeric_limits<int>::min();
        // When lo equals hi nothing is random and a few presses will do. The widest range here, 0
        // to 39, has 40 values, so 2000 draws are all but certain to hit both ends.
        const int draws = c.lo == c.hi ? 20 : 2000;

        for (int i = 0; i < draws; ++i)
        {
            // Position of each note in the ascending order: 60 first, 64 second, 67 third.
            std::map<int, int32_t> due;

            // Looked up by note and not by place in the queue, because a humanized strum can
            // change the order.
            for (const auto& e : pressAndWithdraw (chordKey))
                due[e.note] = e.msUntilDue;

            ASSERT_EQ (due.size(), 3u);
            // The first note is zero steps in, so no drawn delay can move it.
            ASSERT_EQ (due[60], 0);
            ASSERT_GE (due[64], c.lo);
            ASSERT_LE (due[64], c.hi);
            // The third note is due at twice a delay drawn for it, so its time is even: with 10 to
            // 29 per step it falls between 20 and 58. A sum of two separate draws could be odd.
            ASSERT_EQ (due[67] % 2, 0);
            ASSERT_GE (due[67], 2 * c.lo);
            ASSERT_LE (due[67], 2 * c.hi);

            seenLo = std::min (seenLo, due[64]);
            seenHi = std::max (seenHi, due[64]);
        }

        // The extremes must be reached, not just respected; a range drawn too narrow would pass
        // the checks inside the loop.
        EXPECT_EQ (seenLo, c.lo);
        EXPECT_EQ (seenHi, c.hi);
    }
}

TEST_F (ChordPlayerTest, HumanizedStrumCanLetALaterNoteOutFirst)
{
    use (bankWith ({ { chordKey, { 60, 64, 67 } } }));
    player.strumDelayMs = 20;
    // The second note may now be due anywhere from 0 to 39 ms and the third at twice a value from
    // 0 to 39. If the second draws 30 and the third draws 10, the third is due at 20 and overtakes
    // it.
    player.strumHumanize = 1.0;

    bool thirdBeforeSecond = false;

    for (int i = 0; i < 2000 && ! thirdBeforeSecond; ++i)
    {
        const auto events = pressAndWithdraw (chordKey);

        for (size_t e = 1; e < events.size(); ++e)
            ASSERT_LE (events[e - 1].msUntilDue, events[e].msUntilDue);   // the queue stays sorted

        // The strict comparison leaves out ties, where the order in the queue says nothing about
        // time. The loop ends at the first case found.
        thirdBeforeSecond = events[1].note == 67 && events[1].msUntilDue < events[2].msUntilDue;
    }

    EXPECT_TRUE (thirdBeforeSecond);
}

TEST_F (ChordPlayerTest, VelocityHumanizeStaysWithinOneTo127)
{
    use (bankWith ({ { chordKey, { 60, 64, 67, 71 } } }));

    // The range has the same shape as for the strum, from level - humanize up to level + humanize
    // - 1, and is then cut to 1 to 127. Level 126 with 5 would give 121 to 130 and ends at 127;
    // level 80 with 255 counts as 70, giving 10 to 149, cut to 10 to 127.
    struct Case { int level, humanize, lo, hi; };
    const Case cases[] = {
        { 80, 0, 80, 80 },
        { 80, 5, 75, 84 },
        { 1, 3, 1, 3 },          // a note-on never goes out with velocity 0
        { 0, 0, 1, 1 },
        { 126, 5, 121, 127 },
        { 200, 0, 127, 127 },    // settings from outside are kept in range
        { 80, 255, 10, 127 },    // humanize at most 70
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "level " << c.level << ", humanize " << c.humanize);
        player.velocityLevel = (uint8_t) c.level;
        player.velocityHumanize = (uint8_t) c.humanize;

        int seenLo = 1000, seenHi = -1;

        // In the widest case the lowest value has about one chance in 140 per draw, so 3000
        // presses make missing it practically impossible.
        for (int i = 0; i < 3000; ++i)
        {
            for (const auto& e : pressAndWithdraw (chordKey))
            {
                ASSERT_GE (e.velocity, c.lo);
                ASSERT_LE (e.velocity, c.hi);
                seenLo = std::min (seenLo, (int) e.velocity);
                seenHi = std::max (seenHi, (int) e.velocity);
            }
        }

        EXPECT_EQ (seenLo, c.lo);
        EXPECT_EQ (seenHi, c.hi);
    }
}

TEST_F (ChordPlayerTest, TransposedNotesAreLimitedToTheMidiRange)
{
    struct Case { int note, transpose, expected; };
    // The sum has to be formed in a type wider than int8_t: 127 + 127 is 254 and must end at 127,
    // not wrap to a negative note. The last case has no transposition, so a stored note below 0 is
    // limited too.
    const Case cases[] = { { 125, 5, 127 }, { 2, -5, 0 }, { 60, 12, 72 }, { 127, 127, 127 }, { 0, -128, 0 }, { -3, 0, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.note << " transposed by " << c.transpose);
        auto bank = bankWith ({ { chordKey, { c.note } } });
        // Changed before the bank reaches the player, so the press below already uses it.
        bank->chords[0].transpose = (int8_t) c.transpose;
        use (bank);

        EXPECT_EQ (play ([&] { player.noteOn (chordKey); }), (Notes { "+" + std::to_string (c.expected) }));
        // The note-off must name the limited note that sounded; one for 130 or -3 would leave the
        // real note hanging.
        EXPECT_EQ (play ([&] { player.noteOff (chordKey); }), (Notes { "-" + std::to_string (c.expected) }));
    }
}

TEST_F (ChordPlayerTest, AKeyWithoutChordComesOutAsItselfUncounted)
{
    std::atomic<int32_t> total { 0 }, delta { 0 };
    std::atomic<bool> dirty { false };
    player.setUsageCounters (&total, &delta, &dirty);

    auto entryPastTheChords = bankWith ({ { chordKey, { 60 } } });
    // The bank has one chord, at index 0, so index 1 is the first that names none. The player has
    // to check the index against the list before reading it.
    entryPastTheChords->triggerMap[freeKey] = 1;   // names no chord

    const std::pair<const char*, std::shared_ptr<orvel::ChordBank>> banks[] = {
        { "no bank", nullptr },
        { "free key", bankWith ({ { chordKey, { 60 } } }) },
        { "entry naming no chord", entryPastTheChords },
    };

    for (const auto& [what, bank] : banks)
    {
        SCOPED_TRACE (what);
        use (bank);
        player.velocityLevel = 77;
        // These settings would alter a chord's velocity and timing. The exact velocity and the
        // single event below show that a key played as itself ignores them.
        player.velocityHumanize = 20;
        player.strumDelayMs = 40;
        player.strumHumanize = 1.0;

        const auto on = block ([&] { player.noteOn (freeKey); });
        ASSERT_EQ (on.size(), 1u);
        EXPECT_TRUE (on[0].isNoteOn);
        EXPECT_EQ (on[0].note, freeKey);
        EXPECT_EQ (on[0].triggerNote, freeKey);
        EXPECT_EQ (on[0].velocity, 77);   // no humanize
        EXPECT_EQ (on[0].channel, 1);

        const auto off = block ([&] { player.noteOff (freeKey); });
        ASSERT_EQ (off.size(), 1u);
        EXPECT_FALSE (off[0].isNoteOn);
        EXPECT_EQ (off[0].note, freeKey);
        // The note-off carries 100 and not the level of 77 set above.
        EXPECT_EQ (off[0].velocity, 100);

        // Velocity level 0 still sounds.
        player.velocityLevel = 0;
        // Both events come out of one block, since releasing a key played as itself does not
        // withdraw its note-on.
        const auto quiet = block ([&] { player.noteOn (freeKey); player.noteOff (freeKey); });
        ASSERT_EQ (quiet.size(), 2u);
        // Raised to 1, because MIDI receivers read a note-on with velocity 0 as a note-off.
        EXPECT_EQ (quiet[0].velocity, 1);
    }

    EXPECT_EQ (total.load(), 0);
    EXPECT_EQ (delta.load(), 0);
    EXPECT_FALSE (dirty.load());
}

TEST_F (ChordPlayerTest, UsageCountsEveryChordPlayed)
{
    // The two counters start at different values, so the checks show that each is raised by one
    // and neither is reset or copied from the other.
    std::atomic<int32_t> total { 5 }, delta { 2 };
    std::atomic<bool> dirty { false };
    player.setUsageCounters (&total, &delta, &dirty);

    // Key 50 has a chord, though an empty one, which is not the same as a key with no chord: it is
    // counted and does not sound as note 50.
    auto bank = bankWith ({ { chordKey, { 60, 64, 67 } }, { 50, {} } });
    use (bank);

    play ([&] { player.noteOn (chordKey); });
    EXPECT_EQ (total.load(), 6);
    EXPECT_EQ (delta.load(), 3);
    EXPECT_TRUE (dirty.load());

    play ([&] { player.noteOn (chordKey); });   // still held: not counted again
    EXPECT_EQ (total.load(), 6);

    // A chord without notes is counted and plays nothing.
    EXPECT_EQ (play ([&] { player.noteOn (50); }), Notes {});
    EXPECT_EQ (total.load(), 7);
    EXPECT_EQ (delta.load(), 4);
    EXPECT_EQ (play ([&] { player.noteOff (50); }), Notes {});

    // This key has no chord, so the total stays at 7.
    play ([&] { player.noteOn (freeKey); });
    EXPECT_EQ (total.load(), 7);
}

TEST_F (ChordPlayerTest, PressingAHeldKeyAgainChangesNothing)
{
    use (bankWith ({ { chordKey, { 60, 64, 67 } } }));
    player.strumDelayMs = 20;

    std::vector<std::pair<int, bool>> keys;
    auto token = player.triggerKeyEvents.subscribe ([&] (uint8_t k, bool down) { keys.emplace_back (k, down); });

    EXPECT_EQ (play ([&] { player.noteOn (chordKey); }), (Notes { "+60" }));
    // The strum is halfway: 60 has sounded, and 64 and 67 wait with 20 and 40 ms to go.
    const auto before = describe (queued());
    player.deliverAnnouncements();
    ASSERT_EQ (keys.size(), 1u);

    // The first pass presses the chord key that is still held with its strum running. The second
    // pass must first press the free key, and clears the list so that only the repeated press
    // could add to it.
    for (const uint8_t key : { chordKey, freeKey })
    {
        if (key == freeKey)
        {
            play ([&] { player.noteOn (freeKey); });
            player.deliverAnnouncements();
            keys.clear();
        }

        const auto queuedBefore = describe (queued());
        // No time passes in this block, so any difference in the queue would come from the
        // repeated press.
        EXPECT_EQ (play ([&] { player.noteOn (key); }, 0), Notes {});
        EXPECT_EQ (describe (queued()), queuedBefore);
        player.deliverAnnouncements();
        // For the chord key the list still holds the first press, hence 1; for the free key it was
        // cleared, hence 0.
        EXPECT_EQ (keys.size(), key == freeKey ? 0u : 1u);
    }

    EXPECT_EQ (player.getSoundingCount (60), 1);
    EXPECT_EQ (player.getSoundingCount (freeKey), 1);
    EXPECT_EQ (before, (Notes { "+64", "+67" }));
}

TEST_F (ChordPlayerTest, ReleasingBeforeTheStrumEndsReleasesOnlyWhatSounded)
{
    // Key 50 holds E4; key 48's strum would reach E4 only at 20 ms.
    use (bankWith ({ { chordKey, { 60, 64, 67 } }, { 50, { 64 } } }));
    player.strumDelayMs = 20;

    // Key 50 sounds 64 first, so a careless note-off for the chord's 64 would cut a note that
    // belongs to another key.
    EXPECT_EQ (play ([&] { player.noteOn (50); }), (Notes { "+64" }));
    EXPECT_EQ (play ([&] { player.noteOn (chordKey); }), (Notes { "+60" }));
    EXPECT_EQ (play ([&] { player.noteOff (chordKey); }), (Notes { "-60" }));
    EXPECT_EQ (player.getNumQueuedEvents(), 0u);   // the rest of the strum is withdrawn at once

    // Six blocks make 60 ms, well past the 40 ms at which 67 would have been due.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (play(), Notes {});

    // E4 of key 50 was not cut.
    EXPECT_EQ (player.getSoundingCount (64), 1);
    EXPECT_EQ (play ([&] { player.noteOff (50); }), (Notes { "-64" }));

    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (player.getSoundingCount ((uint8_t) n), 0);
}

TEST_F (ChordPlayerTest, ASharedNoteIsReleasedWithTheLastChordHoldingIt)
{
    use (bankWith ({ { chordKey, { 60, 64, 67 } }, { 50, { 60, 65, 69 } } }));

    EXPECT_EQ (play ([&] { player.noteOn (chordKey); }), (Notes { "+60", "+64", "+67" }));
    // The shared 60 is sent again although it already sounds, and its count goes to 2.
    EXPECT_EQ (play ([&] { player.noteOn (50); }), (Notes { "+60", "+65", "+69" }));
    EXPECT_EQ (player.getSoundingCount (60), 2);

    // Letting go of the first chord lowers the count of 60 from 2 to 1 and sends no note-off for
    // it. The note-off goes out when the count reaches 0.
    EXPECT_EQ (play ([&] { player.noteOff (chordKey); }), (Notes { "-64", "-67" }));
    EXPECT_EQ (player.getSoundingCount (60), 1);
    EXPECT_EQ (play ([&] { player.noteOff (50); }), (Notes { "-60", "-65", "-69" }));
    EXPECT_EQ (player.getSoundingCount (60), 0);
}

TEST_F (ChordPlayerTest, TransposingAHeldChordStillReleasesTheNotesItSounded)
{
    auto bank = bankWith ({ { chordKey, { 60, 64, 67 } } });
    use (bank);
    player.strumDelayMs = 20;

    EXPECT_EQ (play ([&] { player.noteOn (chordKey); }), (Notes { "+60" }));
    bank->chords[0].transpose = 2;   // the strum goes on with what was queued
    play();
    EXPECT_EQ (play(), (Notes { "+64" }));

    // The release goes by the notes that were let out, not by the chord as it is now. Working them
    // out afresh would send -62 and -66 and leave 60 and 64 sounding. 67 never came out, so it
    // gets no note-off.
    EXPECT_EQ (play ([&] { player.noteOff (chordKey); }), (Notes { "-60", "-64" }));

    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (player.getSoundingCount ((uint8_t) n), 0);

    player.strumDelayMs = 0;
    // Only a new press picks up the transposition.
    EXPECT_EQ (play ([&] { player.noteOn (chordKey); }), (Notes { "+62", "+66", "+69" }));
    EXPECT_EQ (play ([&] { player.noteOff (chordKey); }), (Notes { "-62", "-66", "-69" }));
}

TEST_F (ChordPlayerTest, PressAndReleaseWithinOneBlock)
{
    use (bankWith ({ { chordKey, { 60, 64, 67 } } }));

    // A key played as itself sounds and stops, in that order.
    EXPECT_EQ (play ([&]
    {
        // The second pair shows that the first release really freed the key; otherwise the second
        // press would count as a repeat and be ignored.
        player.noteOn (freeKey);
        player.noteOff (freeKey);
        player.noteOn (freeKey);
        player.noteOff (freeKey);
    }), (Notes { "+30", "-30", "+30", "-30" }));

    // A chord's note-ons are withdrawn before they sound; nothing is left hanging.
    EXPECT_EQ (play ([&] { player.noteOn (chordKey); player.noteOff (chordKey); }), Notes {});
    EXPECT_EQ (player.getNumQueuedEvents(), 0u);

    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (player.getSoundingCount ((uint8_t) n), 0);
}

TEST_F (ChordPlayerTest, ReleaseAllKeysLetsGoOfEveryHeldKey)
{
    use (bankWith ({ { chordKey, { 60, 64 } } }));

    play ([&] { player.noteOn (chordKey); player.noteOn (freeKey); });
    // Keys are let go in ascending order, so the free key 30 comes before the two notes of key 48.
    EXPECT_EQ (play ([&] { player.releaseAllKeys(); }), (Notes { "-30", "-60", "-64" }));
    EXPECT_EQ (play ([&] { player.releaseAllKeys(); }), Notes {});
}

TEST_F (ChordPlayerTest, SilenceEndsWhatSoundsDropsTheStrumAndForgetsTheKeys)
{
    use (bankWith ({ { chordKey, { 60, 64, 67 } }, { 50, { 64 } } }));
    player.strumDelayMs = 20;
    play ([&] { player.noteOn (50); player.noteOn (chordKey); player.noteOn (freeKey); });

    std::vector<std::pair<int, bool>> heard;
    auto keys = player.triggerKeyEvents.subscribe ([&] (uint8_t k, bool down) { heard.emplace_back (k, down); });
    // Notes are stored as 1000 + n, so keys and notes share one list and the order between the two
    // kinds can be checked.
    auto notes = player.outputNoteEvents.subscribe ([&] (uint8_t n, bool on) { heard.emplace_back (1000 + n, on); });
    // Takes away what the presses above left to announce, so the list below holds only what
    // silence causes.
    player.deliverAnnouncements();
    heard.clear();

    // 64 sounds for key 50; the chord's own 64 and 67 are still to come.
    std::vector<int> ended;
    // The note-offs go to the callback and not through the queue, which is why the block itself
    // returns nothing.
    EXPECT_EQ (play ([&] { player.silence ([&] (uint8_t n) { ended.push_back (n); }); }), Notes {});
    EXPECT_EQ (ended, (std::vector<int> { 30, 60, 64 }));

    player.deliverAnnouncements();
    // All keys are announced as released first, then the notes as ended, each group in ascending
    // order.
    EXPECT_EQ (heard, (std::vector<std::pair<int, bool>> { { 30, false }, { 48, false }, { 50, false },
                                                            { 1030, false }, { 1060, false }, { 1064, false } }));

    // Covers the time at which the dropped 64 and 67 would have come.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (play(), Notes {});

    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (player.getSoundingCount ((uint8_t) n), 0);

    // The keys were let go: their releases send nothing, and a new press plays in full.
    EXPECT_EQ (play ([&] { player.noteOff (chordKey); player.noteOff (50); player.noteOff (freeKey); }), Notes {});
    EXPECT_EQ (play ([&] { player.noteOn (chordKey); }), (Notes { "+60" }));
    play();
    EXPECT_EQ (play(), (Notes { "+64" }));
    play();
    EXPECT_EQ (play(), (Notes { "+67" }));
}

TEST_F (ChordPlayerTest, KeysBeyondTheTriggerMapNeverWrap)
{
    std::atomic<int32_t> total { 0 }, delta { 0 };
    std::atomic<bool> dirty { false };
    player.setUsageCounters (&total, &delta, &dirty);

    // A pack list of 100 chords: chords 80 to 99 have no key; none of them lands on a low key.
    PackBank list;
    list.name = "Long";

    // The pair of notes tells the chords apart: i % 20 and i % 7 together repeat only after 140,
    // and there are 100 chords.
    for (int i = 0; i < 100; ++i)
        list.chords.push_back (chordOf ({ 100 + i % 20, 20 + i % 7 }));

    use (orvel::ChordBank::fromPackItem (list, "Pack"));

    // Chord 79 holds 100 + 79 % 20 = 119 and 20 + 79 % 7 = 22, so it sits on the highest key. The
    // lower note comes first because the strum goes upwards.
    EXPECT_EQ (play ([&] { player.noteOn (127); }), (Notes { "+22", "+119" }));   // chord 79
    EXPECT_EQ (total.load(), 1);

    for (const int key : { 0, 1, 20, 47 })
    {
        // Each low key must sound as itself. If the key number wrapped after 127, the chord
        // following number 79 would land on key 0.
        EXPECT_EQ (play ([&] { player.noteOn ((uint8_t) key); }), (Notes { "+" + std::to_string (key) })) << key;
        play ([&] { player.noteOff ((uint8_t) key); });
    }

    EXPECT_EQ (total.load(), 1);

    // Nothing outside the MIDI key range is played or announced.
    std::vector<int> announced;
    auto token = player.triggerKeyEvents.subscribe ([&] (uint8_t k, bool) { announced.push_back (k); });
    player.deliverAnnouncements();
    announced.clear();

    // These numbers fit into a uint8_t but lie above 127, so the player has to refuse them before
    // it uses them as an index.
    EXPECT_EQ (play ([&] { player.noteOn (128); player.noteOn (255); player.noteOff (200); }), Notes {});
    player.deliverAnnouncements();
    EXPECT_TRUE (announced.empty());
}

//==============================================================================
TEST_F (ChordPlayerTest, SettingTheSameBankAgainChangesNothing)
{
    auto bank = bankWith ({ { chordKey, { 60, 64, 67 } } });
    use (bank);
    player.strumDelayMs = 20;

    EXPECT_EQ (play ([&] { player.noteOn (chordKey); }), (Notes { "+60" }));
    const auto pending = describe (queued());

    // The same object is no change, so the queue, the held key and the counts must all survive the
    // next block.
    player.setChordBank (bank);
    play();
    EXPECT_FALSE (player.allNotesOffPending.load());
    EXPECT_EQ (player.getSoundingCount (60), 1);
    EXPECT_EQ (play(), (Notes { "+64" }));   // the strum goes on
    EXPECT_EQ (pending, (Notes { "+64", "+67" }));
    play();
    EXPECT_EQ (play(), (Notes { "+67" }));
    EXPECT_EQ (play ([&] { player.noteOff (chordKey); }), (Notes { "-60", "-64", "-67" }));
}

TEST_F (ChordPlayerTest, ChangingTheBankSilencesEverythingAndForgetsHeldKeys)
{
    for (const bool toNone : { false, true })
    {
        SCOPED_TRACE (toNone ? "to none" : "to another bank");
        // Each pass needs a player that has held no keys and played no bank, so the fixture's own
        // is not used.
        ChordPlayer p;
        p.setStrumDirection (1);
        p.strumDelayMs = 20;
        p.setChordBank (bankWith ({ { chordKey, { 60, 64, 67 } }, { 50, { 64 } } }));
        p.takePendingBank (ignoreNoteOff);
        p.allNotesOffPending = false;

        std::vector<std::pair<int, bool>> notes;
        auto token = p.outputNoteEvents.subscribe ([&] (uint8_t n, bool on) { notes.emplace_back (n, on); });

        // The note-offs a change of bank asks for come before the block's own events.
        auto run = [&p] (const std::function<void()>& input) {
            Notes out;
            // The label keeps note-offs handed to the callback apart from those that pass through
            // the queue; without it both would read "-60".
            p.takePendingBank ([&out] (uint8_t n) { out.push_back ("-" + std::to_string (n) + " (bank change)"); });
            p.ageQueue (10);
            if (input) input();
            std::vector<NoteEvent> due;
            while (auto e = p.popDueEvent()) due.push_back (*e);
            const auto events = describe (due);
            out.insert (out.end(), events.begin(), events.end());
            return out;
        };

        // 64 sounds for key 50 and again for the chord, which has 67 still to come.
        EXPECT_EQ (run ([&] { p.noteOn (50); p.noteOn (chordKey); p.noteOn (freeKey); }), (Notes { "+64", "+60", "+30" }));
        EXPECT_EQ (run ({}), Notes {});
        EXPECT_EQ (run ({}), Notes { "+64" });
        EXPECT_EQ (p.getSoundingCount (64), 2);
        p.deliverAnnouncements();
        notes.clear();

        // This only offers the new bank. What sounds and what is queued stays untouched until the
        // audio side calls takePendingBank in the next run.
        p.setChordBank (toNone ? nullptr : bankWith ({ { chordKey, { 72 } } }));
        EXPECT_EQ (p.getSoundingCount (60), 1);   // the audio side has not taken the change yet

        // Each note that sounds is ended once, however many chords held it.
        EXPECT_EQ (run ({}), (Notes { "-30 (bank change)", "-60 (bank change)", "-64 (bank change)" }));
        EXPECT_TRUE (p.allNotesOffPending.load());
        EXPECT_EQ (p.isPlayingBank(), ! toNone);
        EXPECT_EQ (p.getNumQueuedEvents(), 0u);

        for (int n = 0; n < 128; ++n)
            EXPECT_EQ (p.getSoundingCount ((uint8_t) n), 0);

        p.deliverAnnouncements();
        EXPECT_EQ (notes, (std::vector<std::pair<int, bool>> { { 30, false }, { 60, false }, { 64, false } }));

        // The strum's 67 never comes, and the keys held across the change were forgotten:
        // pressing one again plays at once, and releasing the others sends nothing.
        EXPECT_EQ (run ({}), Notes {});
        // The chord key is pressed without having been released since the change. With no bank it
        // sounds as itself, 48; with the new bank it plays 72.
        EXPECT_EQ (run ([&] { p.noteOn (chordKey); p.noteOff (freeKey); p.noteOff (50); }), (Notes { toNone ? "+48" : "+72" }));
        EXPECT_EQ (run ([&] { p.noteOff (chordKey); }), (Notes { toNone ? "-48" : "-72" }));

        // Five more blocks of 10 ms show that nothing from the old strum or the forgotten keys
        // turns up late.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (run ({}), Notes {});
    }
}

TEST_F (ChordPlayerTest, EveryChangeOfBankObjectAsksForAllNotesOff)
{
    auto a = bankWith ({ { chordKey, { 60 } } });
    // A bank counts as changed when the object differs, even if its contents are equal, so this
    // one must raise the request too.
    auto sameContent = bankWith ({ { chordKey, { 60 } } });

    struct Step { std::shared_ptr<orvel::ChordBank> bank; bool allNotesOff; };
    const Step steps[] = {
        { nullptr, false },       // none to none
        { a, true },              // none to a bank
        { a, false },
        { sameContent, true },    // another object with the same chords
        { nullptr, true },
    };

    for (const auto& s : steps)
    {
        player.setChordBank (s.bank);
        play();
        // Reads and clears the flag in one go, so each step sees only its own request.
        EXPECT_EQ (player.allNotesOffPending.exchange (false), s.allNotesOff);
        EXPECT_EQ (player.getChordBank(), s.bank);
    }
}

TEST_F (ChordPlayerTest, AFullQueueNeverDropsANoteOff)
{
    use (bankWith ({ { chordKey, { 60, 64, 67 } } }));
    EXPECT_EQ (play ([&] { player.noteOn (chordKey); }), (Notes { "+60", "+64", "+67" }));

    // More events in one block than the queue holds, then the chord's release.
    const auto out = block ([&]
    {
        // Each pass offers two events, so the loop asks for twice what the queue can hold and it
        // is certain to run full.
        for (size_t i = 0; i < NoteEventQueue::capacity; ++i)
        {
            player.noteOn (freeKey);
            player.noteOff (freeKey);
        }

        EXPECT_EQ (player.getNumQueuedEvents(), NoteEventQueue::capacity);
        // Pressed into a full queue, the chord's three note-offs still have to get in; losing one
        // would leave a note sounding with no key to end it.
        player.noteOff (chordKey);
    });

    const auto played = describe (out);

    for (const auto* off : { "-60", "-64", "-67" })
        EXPECT_EQ (std::count (played.begin(), played.end(), off), 1) << off;

    // Searches from the end for the last event of note 30. Whatever the full queue gave up, the
    // last word must be a note-off, or the free key would hang.
    const auto last30 = std::find_if (played.rbegin(), played.rend(), [] (const std::string& n) { return n == "+30" || n == "-30"; });
    ASSERT_NE (last30, played.rend());
    EXPECT_EQ (*last30, "-30");

    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (player.getSoundingCount ((uint8_t) n), 0);
}

//==============================================================================
TEST_F (ChordPlayerTest, AnnouncementsArriveOnTheMessageThreadInOrder)
{
    use (bankWith ({ { chordKey, { 60, 64 } } }));

    // Filled by callbacks and read by the test on the same thread, so it needs no lock.
    std::vector<std::string> heard;
    bool allOnMessageThread = true;

    auto keys = player.triggerKeyEvents.subscribe ([&] (uint8_t k, bool down)
    {
        allOnMessageThread &= juce::MessageManager::existsAndIsCurrentThread();
        heard.push_back ((down ? "key+" : "key-") + std::to_string (k));
    });

    auto notes = player.outputNoteEvents.subscribe ([&] (uint8_t n, bool on)
    {
        allOnMessageThread &= juce::MessageManager::existsAndIsCurrentThread();
        heard.push_back ((on ? "+" : "-") + std::to_string (n));
    });

    constexpr int rounds = 300;

    // The audio side runs on a thread of its own; the player's timer delivers.
    std::thread audio ([&]
    {
        for (int i = 0; i < rounds; ++i)
        {
            block ([&] { player.noteOn (chordKey); });
            block ([&] { player.noteOff (chordKey); player.noteOn (freeKey); player.noteOff (freeKey); });
        }
    });

    // Nothing is delivered while this waits, so all 3000 announcements have to fit into the
    // player's queue together. Raising the number of rounds can overflow it and break the exact
    // comparison below.
    audio.join();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return heard.size() >= (size_t) rounds * 10; }));
    player.deliverAnnouncements();   // anything more that was queued, at once

    // Keys are announced when pressed or released, notes when their event is popped. In the second
    // block all three key changes therefore come before the note-offs and the free key's own
    // notes.
    const std::vector<std::string> round { "key+48", "+60", "+64", "key-48", "key+30", "key-30", "-60", "-64", "+30", "-30" };
    ASSERT_EQ (heard.size(), (size_t) rounds * round.size());

    for (int i = 0; i < rounds; ++i)
        ASSERT_EQ (std::vector<std::string> (heard.begin() + i * 10, heard.begin() + (i + 1) * 10), round) << "round " << i;

    EXPECT_TRUE (allOnMessageThread);
}

//==============================================================================
namespace
{
    // Banks whose destruction is observed: the deleter records the thread, wipes the
    // chords to a note no test bank uses (so a bank played after its release would
    // show), and keeps the memory until the test ends.
    struct BankMortuary
    {
        // The observed banks use notes from 60 to 72, so hearing 5 can only mean that a bank was
        // read after its deleter ran.
        static constexpr int poisonNote = 5;

        std::shared_ptr<orvel::ChordBank> make (std::vector<int> notes)
        {
            auto* raw = new orvel::ChordBank ("observed", "s");
            raw->addChord (chordOf (notes), chordKey);

            // The deleter holds a pointer to this object, so the mortuary has to outlive every
            // bank. Both tests declare it before the player, which sits in an inner scope.
            return std::shared_ptr<orvel::ChordBank> (raw, [this] (orvel::ChordBank* b)
            {
                if (std::this_thread::get_id() != settingThread)
                    destroyedElsewhere = true;

                for (auto& c : b->chords)
                    for (auto& n : c.notes)
                        n = (int8_t) poisonNote;

                // Guards the list because the deleter may run on either thread; numDestroyed takes
                // the same lock.
                const std::lock_guard<std::mutex> lock (mutex);
                dead.emplace_back (b);
            });
        }

        size_t numDestroyed()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return dead.size();
        }

        // The thread that creates the mortuary counts as the setting thread, so it must also be
        // the one that calls setChordBank.
        std::thread::id settingThread = std::this_thread::get_id();
        std::atomic<bool> destroyedElsewhere { false };
        std::mutex mutex;
        std::vector<std::unique_ptr<orvel::ChordBank>> dead;
    };
}

TEST (ChordPlayerBankHandOver, AReplacedBankIsDestroyedOnTheSettingThreadAfterTheAudioSideLeftIt)
{
    BankMortuary mortuary;

    {
        ChordPlayer player;

        auto runAudioBlock = [&player]
        {
            // A real second thread, so a bank destroyed inside takePendingBank would be noticed as
            // destroyed elsewhere. Joining at once keeps the steps of the test in a fixed order.
            std::thread audio ([&player] { player.takePendingBank (ignoreNoteOff); });
            audio.join();
        };

        // The test keeps no reference of its own, so the moment of destruction depends on the
        // player alone.
        player.setChordBank (mortuary.make ({ 60 }));
        runAudioBlock();                                  // the audio side now plays the first bank

        player.setChordBank (mortuary.make ({ 62 }));     // not yet taken by the audio side
        EXPECT_EQ (mortuary.numDestroyed(), 0u);

        player.setChordBank (nullptr);
        EXPECT_EQ (mortuary.numDestroyed(), 0u);          // the audio side may still read the first

        runAudioBlock();                                  // moves to none
        EXPECT_EQ (mortuary.numDestroyed(), 0u);          // released only by the next setting

        player.setChordBank (nullptr);
        // Both banks go at once: the first, which the audio side has now left, and the second,
        // which it never took. Setting none again changes nothing in what is played but still
        // performs this release.
        EXPECT_EQ (mortuary.numDestroyed(), 2u);
        EXPECT_EQ (player.getChordBank(), nullptr);
    }

    // Checked after the player is gone, so anything its destructor released is covered as well.
    EXPECT_FALSE (mortuary.destroyedElsewhere.load());
}

TEST (ChordPlayerBankHandOver, BanksChangingWhileTheAudioThreadPlaysAreNeverPlayedAfterRelease)
{
    BankMortuary mortuary;
    std::atomic<bool> stop { false };
    std::atomic<int> poisonHeard { 0 }, blocks { 0 }, notesHeard { 0 };

    {
        ChordPlayer player;
        player.setStrumDirection (1);

        std::thread audio ([&]
        {
            while (! stop.load())
            {
                player.takePendingBank (ignoreNoteOff);
                player.ageQueue (10);
                // The key goes down and up within every pass, so each block plays from whichever
                // bank it has just picked up.
                player.noteOn (chordKey);

                while (auto e = player.popDueEvent())
                {
                    // Counts what was played, so that the test cannot pass by the audio side
                    // having played nothing.
                    ++notesHeard;

                    if (e->note == BankMortuary::poisonNote)
                        ++poisonHeard;
                }

                player.noteOff (chordKey);

                while (auto e = player.popDueEvent())
                    if (e->note == BankMortuary::poisonNote)
                        ++poisonHeard;

                ++blocks;
            }
        });

        for (int i = 0; i < 4000; ++i)
        {
            // Every seventh change sets no bank, so moves to and from none are mixed in with moves
            // between banks.
            player.setChordBank (i % 7 == 6 ? nullptr : mortuary.make ({ 60 + i % 12, 72 }));
            player.deliverAnnouncements();

            // Now and then let the audio side finish a block before the next change.
            if (i % 8 == 0)
            {
                // Waits until the block count moves. Without this the loop could run through many
                // changes before the audio thread took even one, and the overlap being tested
                // would hardly occur.
                const auto seen = blocks.load();

                while (blocks.load() == seen)
                    std::this_thread::yield();
            }
        }

        // The thread must have ended before the player is destroyed at the end of this scope.
        stop = true;
        audio.join();
        player.deliverAnnouncements();
        // Of 4000 changes 571 set none, so 3429 banks are made. The check runs while the player
        // still exists, which shows that banks are released along the way and not all at the end.
        EXPECT_GT (mortuary.numDestroyed(), 100u);
    }

    EXPECT_GT (notesHeard.load(), 0);
    EXPECT_EQ (poisonHeard.load(), 0);
    EXPECT_FALSE (mortuary.destroyedElsewhere.load());
}
