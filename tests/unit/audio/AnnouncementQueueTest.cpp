#include "core/audio/AnnouncementQueue.h"
#include "core/model/ChordBank.h"
#include "core/audio/ChordPlayer.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{
    using Kind = AnnouncementQueue::Kind;

    std::vector<int> drainNumbers (AnnouncementQueue& queue)
    {
        std::vector<int> numbers;
        queue.drain ([&numbers] (const AnnouncementQueue::Announcement& a) { numbers.push_back (a.number); });
        return numbers;
    }

    // One audio block as the processor runs it: the keys from `from` up to `to` pressed or
    // let go, then every event that is due taken out.
    void block (ChordPlayer& player, bool press, int from, int to)
    {
        player.takePendingBank ([] (uint8_t) {});
        player.ageQueue (10);

        for (int key = from; key < to; ++key)
        {
            if (press)
                player.noteOn ((uint8_t) key);
            else
                player.noteOff ((uint8_t) key);
        }

        while (player.popDueEvent()) {}
    }
}

TEST (AnnouncementQueue, ALossIsReportedOnceAndOnlyAfterWhatCameBeforeIt)
{
    AnnouncementQueue queue;
    int pushed = 0;

    while (queue.push (Kind::outputNote, (uint8_t) (pushed % 128), true))
        ++pushed;

    EXPECT_EQ (pushed, AnnouncementQueue::capacity - 1);
    EXPECT_FALSE (queue.push (Kind::triggerKey, 1, false));

    // Nothing is in the consumer's reach yet, and so no loss either.
    EXPECT_FALSE (queue.takeOverflow());
    EXPECT_TRUE (drainNumbers (queue).empty());

    queue.publish();
    EXPECT_TRUE (queue.takeOverflow());
    EXPECT_FALSE (queue.takeOverflow());
    EXPECT_EQ ((int) drainNumbers (queue).size(), pushed);

    // Room again: nothing further is lost or reported.
    EXPECT_TRUE (queue.push (Kind::triggerKey, 7, true));
    queue.publish();
    EXPECT_FALSE (queue.takeOverflow());
    EXPECT_EQ (drainNumbers (queue), std::vector<int> { 7 });
}

TEST (ChordPlayerAnnouncements, AfterALossListenersReadTheTruthFromThePlayer)
{
    auto bank = std::make_shared<orvel::ChordBank> ("bank", "s");

    for (int key = 40; key < 104; ++key)
    {
        Chord chord;
        chord.name = "c";

        for (int i = 0; i < 7; ++i)
            chord.addNote ((int8_t) (30 + (key * 3 + i * 7) % 70));

        bank->addChord (chord, (uint8_t) key);
    }

    ChordPlayer player;
    player.setChordBank (bank);

    // What a keyboard shows: the announcements, and the player's state after a loss.
    bool keyLit[128] {}, noteLit[128] {}, keyFromAnnouncements[128] {}, noteFromAnnouncements[128] {};
    int losses = 0;

    auto keys = player.triggerKeyEvents.subscribe ([&] (uint8_t k, bool on) { keyLit[k] = on; keyFromAnnouncements[k] = on; });
    auto notes = player.outputNoteEvents.subscribe ([&] (uint8_t n, bool on) { noteLit[n] = on; noteFromAnnouncements[n] = on; });
    auto lost = player.announcementsLost.subscribe ([&]
    {
        ++losses;

        for (int n = 0; n < 128; ++n)
        {
            keyLit[n] = player.isKeyDown ((uint8_t) n);
            noteLit[n] = player.getSoundingCount ((uint8_t) n) > 0;
        }
    });

    // No delivery while the keys are played over and over; then some stay down.
    for (int round = 0; round < 20; ++round)
    {
        block (player, true, 40, 104);
        block (player, false, 40, 104);
    }

    block (player, true, 50, 58);
    player.deliverAnnouncements();

    EXPECT_EQ (losses, 1);

    for (int n = 0; n < 128; ++n)
    {
        EXPECT_EQ (keyLit[n], player.isKeyDown ((uint8_t) n)) << n;
        EXPECT_EQ (noteLit[n], player.getSoundingCount ((uint8_t) n) > 0) << n;
    }

    EXPECT_TRUE (keyLit[50] && keyLit[57] && ! keyLit[58]);

    // The announcements alone would show something else.
    int wrong = 0;

    for (int n = 0; n < 128; ++n)
        wrong += (keyFromAnnouncements[n] != keyLit[n] ? 1 : 0) + (noteFromAnnouncements[n] != noteLit[n] ? 1 : 0);

    EXPECT_GT (wrong, 0);

    // Once the message thread keeps up again, nothing more is lost.
    block (player, false, 50, 58);
    player.deliverAnnouncements();
    EXPECT_EQ (losses, 1);

    for (int n = 0; n < 128; ++n)
        EXPECT_FALSE (keyLit[n] || noteLit[n]) << n;
}

//==============================================================================
TEST (ChordPlayerAnnouncements, DeliveredOnATimerOnlyWhileSomeoneListens)
{
    using testing_support::pumpUntil;
    ChordPlayer player;

    // Whether the player delivers on its timer (every 10 ms): it does, or it does not
    // while a timer as frequent as its own fires a few times.
    const auto delivers = [&player]
    {
        const auto before = player.getNumTimedDeliveries();
        return pumpUntil ([&] { return player.getNumTimedDeliveries() > before; });
    };

    const auto staysQuiet = [&player]
    {
        const auto before = player.getNumTimedDeliveries();
        testing_support::pumpWhileATimerFires (10, 5);
        return player.getNumTimedDeliveries() == before;
    };

    EXPECT_TRUE (staysQuiet());

    // Any one of the three broadcasters listened to keeps the timer going.
    const std::vector<std::function<std::shared_ptr<int>()>> listenTo {
        [&] { return player.triggerKeyEvents.subscribe ([] (uint8_t, bool) {}); },
        [&] { return player.outputNoteEvents.subscribe ([] (uint8_t, bool) {}); },
        [&] { return player.announcementsLost.subscribe ([] {}); },
    };

    for (size_t i = 0; i < listenTo.size(); ++i)
    {
        SCOPED_TRACE (i);
        auto token = listenTo[i]();
        EXPECT_TRUE (delivers());
        token.reset();
        EXPECT_TRUE (staysQuiet());
    }

    // It stops when the last listener of all goes, not before.
    std::vector<std::shared_ptr<int>> tokens;

    for (const auto& listen : listenTo)
        tokens.push_back (listen());

    tokens.push_back (listenTo[0]());
    auto copy = tokens.back();

    while (! tokens.empty())
    {
        EXPECT_TRUE (delivers()) << tokens.size() << " listeners left";
        tokens.erase (tokens.begin());
    }

    EXPECT_TRUE (delivers());   // a copy of a token still listens
    copy.reset();
    EXPECT_TRUE (staysQuiet());

    // While it runs, it delivers.
    auto bank = std::make_shared<orvel::ChordBank> ("bank", "s");
    player.setChordBank (bank);
    player.takePendingBank ([] (uint8_t) {});
    std::vector<int> heard;
    auto keys = player.triggerKeyEvents.subscribe ([&] (uint8_t k, bool) { heard.push_back (k); });
    player.noteOn (40);
    while (player.popDueEvent()) {}
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return ! heard.empty(); }));
    EXPECT_EQ (heard, std::vector<int> { 40 });
}

TEST (ChordPlayerAnnouncements, WhatNoOneListenedToIsDroppedAndTheFirstListenerIsToldToReadThePlayer)
{
    auto bank = std::make_shared<orvel::ChordBank> ("bank", "s");
    Chord chord;
    chord.name = "c";

    for (const int note : { 60, 64, 67 })
        chord.addNote ((int8_t) note);

    bank->addChord (chord, 48);

    ChordPlayer player;
    player.setStrumDirection (1);   // lowest note first
    player.setChordBank (bank);

    // Played over and over with no one listening, far beyond the room for announcements;
    // then key 50 stays down.
    for (int i = 0; i < 3000; ++i)
    {
        block (player, true, 48, 49);
        block (player, false, 48, 49);
    }

    block (player, true, 50, 51);

    std::vector<std::pair<int, bool>> heard;
    int losses = 0;
    auto keys = player.triggerKeyEvents.subscribe ([&] (uint8_t k, bool on) { heard.emplace_back (k, on); });
    auto notes = player.outputNoteEvents.subscribe ([&] (uint8_t n, bool on) { heard.emplace_back (1000 + n, on); });
    auto lost = player.announcementsLost.subscribe ([&] { ++losses; });

    // What is played once someone listens arrives; nothing older does. The listeners
    // are told once to read the held keys and sounding notes, which are there.
    block (player, true, 48, 49);
    player.deliverAnnouncements();
    EXPECT_EQ (heard, (std::vector<std::pair<int, bool>> { { 48, true }, { 1060, true }, { 1064, true }, { 1067, true } }));
    EXPECT_EQ (losses, 1);
    EXPECT_TRUE (player.isKeyDown (50) && player.isKeyDown (48));
    EXPECT_EQ (player.getSoundingCount (50), 1);

    heard.clear();
    block (player, false, 48, 49);
    player.deliverAnnouncements();
    EXPECT_EQ (heard, (std::vector<std::pair<int, bool>> { { 48, false }, { 1060, false }, { 1064, false }, { 1067, false } }));
    EXPECT_EQ (losses, 1);
}
