/*
 * Pins down how a bank ties 128 keys to its chords: the chords sit in a growing list, and
 * triggerMap gives a key the index of its chord in that list. Adding on a free key writes one
 * entry, adding on a taken key moves entries up, and some keys add a chord without mapping it. The
 * expected maps are written as pairs of key and chord index, which is what mappedEntries returns.
 * Banks made from packs, banks with several holders and the note limit of a chord are covered as
 * well.
 */
#include "core/model/ChordBank.h"
#include "core/model/ChordPack.h"

#include "support/MappedKeys.h"

#include <gtest/gtest.h>

using testing_support::mappedEntries;

namespace
{
    Chord makeChord (const char* name, std::initializer_list<int> notes)
    {
        Chord c;
        c.name = name;

        // Notes are narrowed to int8_t, so they must not exceed 127. An empty list gives a chord
        // with just a name, enough for the tests that look at the map.
        for (auto n : notes)
            c.addNote ((int8_t) n);

        return c;
    }

    using Map = std::vector<std::pair<int, int>>;
}

TEST (ChordBank, NewBankMapsNothing)
{
    orvel::ChordBank bank ("b", "s");

    EXPECT_EQ (bank.name, "b");
    EXPECT_EQ (bank.sessionId, "s");
    EXPECT_FALSE (bank.fromPack);

    for (int k = 0; k < 128; ++k)
        EXPECT_EQ (bank.chordForNote ((uint8_t) k), nullptr);
}

TEST (ChordBank, KeyZeroAppendsWithoutMapping)
{
    orvel::ChordBank bank ("b", "s");
    // Key 0 means "no key" when adding: the chord joins the list and the map stays empty.
    bank.addChord (makeChord ("C", { 60 }), 0);

    EXPECT_EQ (bank.chords.size(), 1u);
    EXPECT_TRUE (mappedEntries (bank).empty());
}

TEST (ChordBank, FreeKeyMapsOnlyThatKey)
{
    orvel::ChordBank bank ("b", "s");
    bank.addChord (makeChord ("C", { 60 }), 64);

    // Chord index 0 is a real entry, so an unmapped key has to be marked by some other value.
    EXPECT_EQ (mappedEntries (bank), (Map { { 64, 0 } }));
    ASSERT_NE (bank.chordForNote (64), nullptr);
    EXPECT_EQ (bank.chordForNote (64)->name, "C");
}

TEST (ChordBank, TakenKeyInsertsAndMovesHigherEntriesUp)
{
    orvel::ChordBank bank ("b", "s");
    // Each chord is named after the index it gets, which makes the expected map below easier to
    // follow.
    bank.addChord (makeChord ("0", {}), 60);
    bank.addChord (makeChord ("1", {}), 61);
    bank.addChord (makeChord ("2", {}), 63);

    bank.addChord (makeChord ("3", {}), 60);

    // Before the insertion the map is 60:0, 61:1, 63:2. The new chord gets index 3 and key 60, and
    // the entries from 60 upwards each move one key up. The free key 62 does not absorb the shift:
    // 63 still moves to 64.
    EXPECT_EQ (mappedEntries (bank), (Map { { 60, 3 }, { 61, 0 }, { 62, 1 }, { 64, 2 } }));
}

TEST (ChordBank, TakenTopKeyLeavesThePreviousChordWithoutKey)
{
    orvel::ChordBank bank ("b", "s");
    bank.addChord (makeChord ("old", {}), 127);
    bank.addChord (makeChord ("new", {}), 127);

    // Index 0 would have to move to 128, which does not exist, so its entry goes and the newcomer
    // takes 127.
    EXPECT_EQ (mappedEntries (bank), (Map { { 127, 1 } }));
}

TEST (ChordBank, InsertionPushesTheEntryAt127OutOfTheMap)
{
    orvel::ChordBank bank ("b", "s");
    bank.addChord (makeChord ("a", {}), 126);
    bank.addChord (makeChord ("b", {}), 127);
    bank.addChord (makeChord ("c", {}), 126);

    // Chord 0 moves from 126 to 127 and displaces chord 1, which has no higher key to go to.
    EXPECT_EQ (mappedEntries (bank), (Map { { 126, 2 }, { 127, 0 } }));
}

TEST (ChordBank, KeyAbove127AppendsWithoutWritingOutsideTheMap)
{
    orvel::ChordBank bank ("b", "s");
    // 200 fits in a byte but lies beyond the map's last key, 127.
    bank.addChord (makeChord ("x", {}), 200);

    EXPECT_EQ (bank.chords.size(), 1u);
    EXPECT_TRUE (mappedEntries (bank).empty());
}

TEST (ChordBank, EntryNamingNoChordTriggersNothing)
{
    orvel::ChordBank bank ("b", "s");
    bank.addChord (makeChord ("a", {}), 60);
    // With one chord in the list the only valid index is 0, so the lookup must compare an entry
    // with the list's size before using it.
    bank.triggerMap[61] = 1;   // equal to the number of chords
    bank.triggerMap[62] = 1000;

    EXPECT_NE (bank.chordForNote (60), nullptr);
    EXPECT_EQ (bank.chordForNote (61), nullptr);
    EXPECT_EQ (bank.chordForNote (62), nullptr);
}

TEST (ChordBank, FromPackItemMapsFromKey48)
{
    PackBank list { "Intro", { makeChord ("a", { 60 }), makeChord ("b", { 62 }), makeChord ("c", { 64 }) } };

    auto bank = orvel::ChordBank::fromPackItem (list, "Jazz");

    ASSERT_NE (bank, nullptr);
    EXPECT_EQ (bank->name, "Jazz - Intro");
    EXPECT_EQ (bank->sessionId, "pack");
    EXPECT_TRUE (bank->fromPack);
    // The chord at index i gets key 48 + i, in list order.
    EXPECT_EQ (mappedEntries (*bank), (Map { { 48, 0 }, { 49, 1 }, { 50, 2 } }));
}

TEST (ChordBank, FromPackItemWithMoreThan80ChordsKeepsTheRestUnmapped)
{
    PackBank list;
    list.name = "Long";

    // Keys 48 to 127 give room for 80 chords, so 90 leave ten over.
    for (int i = 0; i < 90; ++i)
        list.chords.push_back (makeChord ("c", { 60 }));

    auto bank = orvel::ChordBank::fromPackItem (list, "P");

    EXPECT_EQ (bank->chords.size(), 90u);
    // The last key holds index 127 - 48 = 79; the chords from 80 to 89 stay in the list without a
    // key.
    EXPECT_EQ (bank->triggerMap[127], 79);
    EXPECT_EQ (mappedEntries (*bank).size(), 80u);
}

TEST (ChordBank, SharedHoldersSeeTheSameTransposition)
{
    auto bank = std::make_shared<orvel::ChordBank> ("b", "s");
    bank->addChord (makeChord ("a", { 60 }), 60);

    auto historyHolder = bank;   // as a history entry holds it
    // chordForNote points into the bank and does not return a copy, so the change reaches everyone
    // who holds the bank.
    bank->chordForNote (60)->transpose = 3;
    bank->chordForNote (60)->favorited = true;

    EXPECT_EQ ((int) historyHolder->chordForNote (60)->transpose, 3);
    EXPECT_TRUE (historyHolder->chordForNote (60)->favorited);
}

TEST (Chord, HoldsAtMostTenNotes)
{
    Chord c;

    // Offers 40 to 51, two notes more than fit.
    for (int i = 0; i < 12; ++i)
        c.addNote ((int8_t) (40 + i));

    EXPECT_EQ (c.noteCount, 10u);
    // 40 + 9 = 49 is the tenth note, so 50 and 51 were dropped and did not overwrite the last
    // place.
    EXPECT_EQ (c.notes[9], 49);
}
