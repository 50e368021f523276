/*
 * Pins down how chords, banks, packs, history entries and telemetry turn into juce::var trees and
 * back. Writers are compared as one-line JSON text, so key order and the exact set of keys are
 * part of what is tested. Readers get parsed text or variants built in code, and are expected to
 * answer odd input with defaults, converted scalars or saturated numbers instead of failing. The
 * last two tests call the number conversions directly, with the same saturating results the reader
 * tests expect.
 */
#include "core/model/ChordJson.h"
#include "core/json/VarConversion.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    // Notes go in through addNote in list order, each cast to int8_t, so only -128 to 127 arrives
    // unchanged. The transposition is left at its default, which the expected texts show as 0.
    Chord makeChord (const char* name, std::initializer_list<int> notes, bool favourite = false)
    {
        Chord c;
        c.name = name;

        for (auto n : notes)
            c.addNote ((int8_t) n);

        c.favorited = favourite;
        return c;
    }

    juce::String oneLine (const juce::var& v)
    {
        // The second argument puts everything on one line, with the ", " and ": " separators that
        // the expected strings contain.
        return juce::JSON::toString (v, true);
    }

    juce::var parse (const char* json)
    {
        return juce::JSON::parse (juce::String (json));
    }

    std::vector<int> notesOf (const Chord& c)
    {
        // Pointers do not convert to int, so the braces choose the iterator-range constructor and
        // not a two-element list. Widening to int also makes a failed comparison print numbers.
        return { c.notes, c.notes + c.noteCount };
    }

    using Map = std::vector<std::pair<int, int>>;

    // Lists the mapped keys as (key, chord index) pairs. A negative entry means unmapped and is
    // left out. Keys come out ascending, so the order in which chords were added does not affect a
    // comparison.
    Map mapped (const orvel::ChordBank& bank)
    {
        Map out;

        for (int k = 0; k < 128; ++k)
            if (bank.triggerMap[(size_t) k] >= 0)
                out.emplace_back (k, bank.triggerMap[(size_t) k]);

        return out;
    }

    constexpr auto int32Max = std::numeric_limits<int32_t>::max();
    constexpr auto int32Min = std::numeric_limits<int32_t>::min();
}

//==============================================================================
TEST (ChordJson, ChordFullAndShortFormsKeepKeyOrder)
{
    auto chord = makeChord ("C", { 60, 64, 67 }, true);
    chord.transpose = 5;

    EXPECT_EQ (oneLine (chordToVar (chord, false)),
               R"({"name": "C", "notes": [60, 64, 67], "favorited": true, "transpose": 5})");
    // The short form drops both the favourite flag and the transposition, although neither has its
    // default value here.
    EXPECT_EQ (oneLine (chordToVar (chord, true)), R"({"name": "C", "notes": [60, 64, 67]})");

    // Notes are written as signed numbers, so -3 does not turn into 253.
    EXPECT_EQ (oneLine (chordToVar (makeChord ("low", { -3 }), true)), R"({"name": "low", "notes": [-3]})");
}

TEST (ChordJson, BankWritesMappedKeysInKeyOrder)
{
    // The keys are added out of order on purpose. Indices follow the order of addition (G 0, C 1,
    // D 2), while the written map follows the keys: 60 gives 1, 61 gives 2, 62 gives 0.
    orvel::ChordBank bank ("Folk", "sess-1");
    bank.addChord (makeChord ("G", { 55, 59, 62 }), 62);
    bank.addChord (makeChord ("C", { 60, 64, 67 }, true), 60);
    bank.addChord (makeChord ("D", { 62, 66, 69 }), 61);
    // Set to the value that is not the default: the flag is absent from the expected text, so the
    // bank read back must have it false.
    bank.fromPack = true;

    EXPECT_EQ (oneLine (chordBankToVar (bank)),
               R"({"name": "Folk", "sessionId": "sess-1", "chords": [)"
               R"({"name": "G", "notes": [55, 59, 62], "favorited": false, "transpose": 0}, )"
               R"({"name": "C", "notes": [60, 64, 67], "favorited": true, "transpose": 0}, )"
               R"({"name": "D", "notes": [62, 66, 69], "favorited": false, "transpose": 0}], )"
               R"("triggerMap": {"60": 1, "61": 2, "62": 0}})");

    const auto back = chordBankFromVar (chordBankToVar (bank));

    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->name, "Folk");
    EXPECT_EQ (back->sessionId, "sess-1");
    EXPECT_FALSE (back->fromPack);
    EXPECT_EQ (mapped (*back), (Map { { 60, 1 }, { 61, 2 }, { 62, 0 } }));
    // Has to be an ASSERT, because the loop below indexes three chords.
    ASSERT_EQ (back->chords.size(), 3u);

    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (back->chords[i].name, bank.chords[i].name);
        EXPECT_EQ (notesOf (back->chords[i]), notesOf (bank.chords[i]));
        EXPECT_EQ (back->chords[i].favorited.load(), bank.chords[i].favorited.load());
    }
}

TEST (ChordJson, PackAndHistoryEntryRoundTrip)
{
    ChordPack pack;
    pack.packId = "p7";
    pack.name = "Jazz";
    pack.artist = "Gideon Hart";
    pack.artist_url = "https://example.invalid/gh";
    pack.chord_banks.push_back ({ "Intro", { makeChord ("Cmaj7", { 60, 64, 67, 71 }) } });
    pack.chord_banks.push_back ({ "Outro", {} });

    // Banks inside a pack carry only a name and chords; unlike a ChordBank they have no sessionId
    // and no triggerMap.
    EXPECT_EQ (oneLine (chordPackToVar (pack)),
               R"({"packId": "p7", "name": "Jazz", "artist": "Gideon Hart", "artist_url": "https://example.invalid/gh", )"
               R"("chord_banks": [{"name": "Intro", "chords": [{"name": "Cmaj7", "notes": [60, 64, 67, 71], )"
               R"("favorited": false, "transpose": 0}]}, {"name": "Outro", "chords": []}]})");

    // The packs reply carries the same objects.
    auto* reply = new juce::DynamicObject();
    reply->setProperty ("packs", juce::Array<juce::var> { chordPackToVar (pack), chordPackToVar (pack) });
    const auto packs = packsFromVar (juce::var (reply));

    ASSERT_EQ (packs.packs.size(), 2u);
    // The second pack is examined, which also shows that reading goes on past the first element.
    const auto& back = packs.packs[1];
    EXPECT_EQ (back.packId, "p7");
    EXPECT_EQ (back.artist_url, pack.artist_url);
    ASSERT_EQ (back.chord_banks.size(), 2u);
    EXPECT_EQ (back.chord_banks[0].name, "Intro");
    ASSERT_EQ (back.chord_banks[0].chords.size(), 1u);
    EXPECT_EQ (notesOf (back.chord_banks[0].chords[0]), (std::vector<int> { 60, 64, 67, 71 }));
    EXPECT_TRUE (back.chord_banks[1].chords.empty());

    // The message is given here but is not among the written keys, so it must be empty after
    // reading.
    ChordBankResponse entry (ChordBankStatus::generationFailed, "not stored");
    entry.credits = 41;
    entry.rawResponse = R"({"x":1})";
    entry.bank = std::make_shared<orvel::ChordBank> ("B", "s9");
    entry.bank->addChord (makeChord ("Am", { 57, 60, 64 }), 70);

    EXPECT_EQ (oneLine (responseToVar (entry)),
               R"({"statusCode": 1, "credits": 41, "rawResponse": "{\"x\":1}", "chords": {"name": "B", "sessionId": "s9", )"
               R"("chords": [{"name": "Am", "notes": [57, 60, 64], "favorited": false, "transpose": 0}], "triggerMap": {"70": 0}}})");

    // Goes through real text, so the quotes inside rawResponse have to survive being escaped and
    // unescaped.
    const auto read = responseFromVar (juce::JSON::parse (juce::JSON::toString (responseToVar (entry))));
    EXPECT_EQ (read.statusCode, 1);
    EXPECT_EQ (read.credits, 41);
    EXPECT_EQ (read.rawResponse, entry.rawResponse);
    EXPECT_TRUE (read.message.isEmpty());
    ASSERT_NE (read.bank, nullptr);
    EXPECT_EQ (mapped (*read.bank), (Map { { 70, 0 } }));

    // An entry without a bank is written with an empty one and reads back with one.
    const auto bankless = responseFromVar (responseToVar (ChordBankResponse (ChordBankStatus::ok, {})));
    ASSERT_NE (bankless.bank, nullptr);
    EXPECT_TRUE (bankless.bank->chords.empty());
}

TEST (ChordJson, TelemetryHasTenKeysInMemberOrder)
{
    // The arguments are positional and several share a type. Each value is different, so two
    // swapped fields would show up in the text.
    const TelemetryRequest report ("Reaper", 12, 3, 519, "Windows 10", "de", "AT", "kr", 7, "1.4.2");

    EXPECT_EQ (oneLine (telemetryToVar (report)),
               R"({"pluginHostDesc": "Reaper", "chordTriggerCount": 12, "chordTriggerDeltaCount": 3, )"
               R"("operatingSystemType": 519, "operatingSystemName": "Windows 10", "userLanguage": "de", )"
               R"("userRegion": "AT", "orvelLanguage": "kr", "historySize": 7, "orvelPluginVersion": "1.4.2"})");
}

//==============================================================================
TEST (ChordJson, TriggerMapReadingSkipsWhatNamesNoKey)
{
    // The map is raw JSON text, spliced unquoted into a bank with one chord.
    struct Case { const char* triggerMap; Map expected; };

    // Keys are read by their leading integer and kept only within 0 to 127. "abc" therefore reads
    // as 0 and lands on key 0, while 4294967356 (2^32 + 60) is dropped and does not become key 60.
    // Values are converted to int32: 2.9 gives 2, true gives 1, an object gives 0 and 1e10 gives
    // the maximum. Negative values such as -1 or -1e10 do not appear, since mapped() treats them
    // as unmapped.
    const Case cases[] = {
        { R"({"200": 1})",                          {} },
        { R"({"-1": 1})",                           {} },
        { R"({"128": 1, "127": 3})",                { { 127, 3 } } },
        { R"({"60": -1})",                          {} },
        { R"({"abc": 2})",                          { { 0, 2 } } },
        { R"({"0": 1, "abc": 2})",                  { { 0, 2 } } },          // later overwrites
        { R"({" 61": 4, "62xyz": 5, "+63": 6})",    { { 61, 4 }, { 62, 5 }, { 63, 6 } } },
        { R"({"99999999999999999999": 3})",         {} },
        { R"({"-99999999999999999999": 3})",        {} },
        { R"({"4294967356": 3})",                   {} },                   // would wrap to 60
        { R"({"64": "7", "65": 2.9, "66": true})",  { { 64, 7 }, { 65, 2 }, { 66, 1 } } },
        { R"({"67": 1e10, "68": -1e10})",           { { 67, int32Max } } },
        { R"({"69": 99999999999, "70": {}})",       { { 69, int32Max }, { 70, 0 } } },
        { R"([1, 2])",                              {} },
        { R"("60")",                                {} },
    };

    for (const auto& c : cases)
    {
        const auto json = juce::String (R"({"chords": [{"name": "a"}], "triggerMap": )") + c.triggerMap + "}";
        const auto bank = chordBankFromVar (juce::JSON::parse (json));

        ASSERT_NE (bank, nullptr);
        EXPECT_EQ (mapped (*bank), c.expected) << c.triggerMap;
    }

    // An index that names no chord is kept, and the bank's lookup refuses it.
    const auto bank = chordBankFromVar (parse (R"({"chords": [{"name": "a"}], "triggerMap": {"67": 1e10, "68": 1}})"));
    // With one chord, index 0 is the only valid one. Key 67 holds the int32 maximum and key 68
    // holds 1, the first index past the end.
    EXPECT_EQ (bank->chordForNote (67), nullptr);
    EXPECT_EQ (bank->chordForNote (68), nullptr);

    // NaN cannot come from JSON text but can from a variant built in code.
    auto* map = new juce::DynamicObject();
    // NaN converts to 0, so key 71 ends up on chord index 0.
    map->setProperty ("71", std::numeric_limits<double>::quiet_NaN());
    auto* object = new juce::DynamicObject();
    object->setProperty ("triggerMap", map);
    EXPECT_EQ (mapped (*chordBankFromVar (juce::var (object))), (Map { { 71, 0 } }));
}

TEST (ChordJson, ATranspositionIsWrittenAndReadBackAcrossTheWholeRange)
{
    // Includes both ends of int8_t, where a lost sign or a narrower range would show.
    for (const int transpose : { 0, 2, -3, 127, -128 })
    {
        SCOPED_TRACE (transpose);
        auto chord = makeChord ("C", { 60, 64, 67 });
        chord.transpose = (int8_t) transpose;

        const auto written = chordToVar (chord, false);
        EXPECT_EQ ((int) written["transpose"], transpose);
        EXPECT_EQ ((int) chordFromVar (juce::JSON::parse (juce::JSON::toString (written))).transpose.load(), transpose);
    }
}

TEST (ChordJson, ChordReadingKeepsAtMostTenNotes)
{
    // Thirteen notes are offered and the first ten kept in order; the fields after the long array
    // must still be read.
    const auto chord = chordFromVar (parse (R"({"name": "big", "notes": [1,2,3,4,5,6,7,8,9,10,11,12,13], "favorited": true, "transpose": -2})"));

    EXPECT_EQ (chord.name, "big");
    EXPECT_EQ (chord.noteCount, 10u);
    EXPECT_EQ (notesOf (chord), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    EXPECT_TRUE (chord.favorited.load());
    EXPECT_EQ (chord.transpose.load(), -2);

    // Notes and transpose keep the low 8 bits of the integer; out-of-range numbers
    // saturate first, so nothing is undefined.
    const auto odd = chordFromVar (parse (R"({"notes": [300, -1, 1e10, -1e10, "64", "x", null, 60.7], "transpose": 250})"));
    // Worked through: 300 - 256 = 44; 1e10 saturates to 0x7fffffff, whose low byte 0xff is -1;
    // -1e10 saturates to 0x80000000, whose low byte is 0. "x" and null become note 0 and keep
    // their place in the list, and 60.7 is truncated.
    EXPECT_EQ (notesOf (odd), (std::vector<int> { 44, -1, -1, 0, 64, 0, 0, 60 }));
    // 250 - 256 = -6.
    EXPECT_EQ (odd.transpose.load(), -6);

    // Notes given as a number, as an object or not at all leave the chord empty without disturbing
    // its name.
    for (const char* json : { R"({"name": "n", "notes": 60})", R"({"name": "n", "notes": {"0": 60}})", R"({"name": "n"})" })
    {
        const auto c = chordFromVar (parse (json));
        EXPECT_EQ (c.name, "n");
        EXPECT_EQ (c.noteCount, 0u) << json;
    }
}

TEST (ChordJson, ValuesThatAreNotObjectsGiveDefaults)
{
    const auto chord = chordFromVar (juce::var (true));
    EXPECT_TRUE (chord.name.isEmpty());
    EXPECT_EQ (chord.noteCount, 0u);
    EXPECT_FALSE (chord.favorited.load());

    for (const auto& value : { juce::var (5), juce::var(), juce::var ("bank"), parse ("[1]") })
    {
        const auto bank = chordBankFromVar (value);
        ASSERT_NE (bank, nullptr);
        EXPECT_TRUE (bank->name.isEmpty());
        EXPECT_TRUE (bank->chords.empty());
        EXPECT_TRUE (mapped (*bank).empty());
    }

    // An entry that is no object has a null bank, whereas an object merely lacking "chords" gets
    // an empty one. Callers have to allow for both.
    const auto numberEntry = responseFromVar (juce::var (5));
    EXPECT_EQ (numberEntry.statusCode, 0);
    EXPECT_EQ (numberEntry.bank, nullptr);

    const auto noChords = responseFromVar (parse (R"({"statusCode": 2, "credits": 3})"));
    EXPECT_EQ (noChords.statusCode, 2);
    ASSERT_NE (noChords.bank, nullptr);
    EXPECT_TRUE (noChords.bank->chords.empty());

    const auto pack = chordPackFromVar (parse (R"({"packId": 9, "chord_banks": "x"})"));
    EXPECT_EQ (pack.packId, "9");
    EXPECT_TRUE (pack.name.isEmpty());
    EXPECT_TRUE (pack.chord_banks.empty());

    // An element that is no object still takes a slot as a default chord, so the chords after it
    // keep their indices.
    const auto packBank = packBankFromVar (parse (R"({"name": "L", "chords": [true, {"name": "c"}]})"));
    ASSERT_EQ (packBank.chords.size(), 2u);
    EXPECT_TRUE (packBank.chords[0].name.isEmpty());
    EXPECT_EQ (packBank.chords[1].name, "c");

    for (const char* reply : { R"({"packs": []})", R"([{"packs": []}])", R"("packs")", R"({"packs": {"0": {}}})", "{}" })
        EXPECT_TRUE (packsFromVar (parse (reply)).packs.empty()) << reply;
}

TEST (ChordJson, ScalarsOfOtherTypesAreConverted)
{
    const auto entry = responseFromVar (parse (R"({"statusCode": "2", "credits": -99999999999, "rawResponse": 17, )"
                                               R"("chords": {"name": 5, "sessionId": true}})"));
    EXPECT_EQ (entry.statusCode, 2);
    EXPECT_EQ (entry.credits, int32Min);
    EXPECT_EQ (entry.rawResponse, "17");
    EXPECT_EQ (entry.bank->name, "5");
    EXPECT_EQ (entry.bank->sessionId, "1");

    struct Case { const char* json; bool favourite; };
    // Text counts as true for "yes", for "true" in any case with spaces around it, and for a
    // non-zero integer. The 0.5 case shows that a number is compared with zero before any
    // truncation, which would make it false.
    const Case flags[] = { { R"("yes")", true }, { R"(" TRUE ")", true }, { R"("2")", true },
                           { R"("-2147483648")", true }, { R"("no")", false }, { R"(0.0)", false },
                           { R"(0.5)", true }, { "null", false }, { "[]", true } };

    for (const auto& f : flags)
    {
        const auto json = juce::String (R"({"favorited": )") + f.json + "}";
        EXPECT_EQ (chordFromVar (juce::JSON::parse (json)).favorited.load(), f.favourite) << f.json;
    }
}

//==============================================================================
TEST (VarConversion, LeadingIntegerSaturates)
{
    struct Case { const char* text; int32_t expected; };

    // Leading whitespace and one sign are accepted, and reading stops at the first other
    // character. The pairs around 2147483647 and -2147483648 test the exact limits. The long row
    // of zeros shows that the value decides saturation, not the number of digits.
    const Case cases[] = {
        { "", 0 }, { "abc", 0 }, { "-", 0 }, { "12", 12 }, { " \t\n12", 12 }, { "+7", 7 }, { "-7", -7 },
        { "12abc", 12 }, { "1 2", 1 }, { "2147483647", int32Max }, { "-2147483648", int32Min },
        { "2147483648", int32Max }, { "-2147483649", int32Min },
        { "99999999999999999999", int32Max }, { "-99999999999999999999999999", int32Min },
        { "000000000000000000000000042", 42 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseLeadingInt32 (c.text), c.expected) << c.text;
}

TEST (VarConversion, NumbersOutsideTheRangeSaturate)
{
    const auto inf = std::numeric_limits<double>::infinity();

    struct Case { juce::var value; int32_t expected; };

    // Fractions are cut toward zero, so -2.9 gives -2. The 64-bit cases must saturate too: keeping
    // the low 32 bits of 5000000000 would give 705032704.
    const Case cases[] = {
        { 1e10, int32Max }, { -1e10, int32Min }, { inf, int32Max }, { -inf, int32Min },
        { std::numeric_limits<double>::quiet_NaN(), 0 }, { 2.9, 2 }, { -2.9, -2 },
        { (juce::int64) 5000000000LL, int32Max }, { (juce::int64) -5000000000LL, int32Min },
        { true, 1 }, { juce::var(), 0 }, { "300", 300 }, { juce::Array<juce::var> { 1 }, 0 },
        { juce::var (new juce::DynamicObject()), 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (varToInt32 (c.value), c.expected) << juce::JSON::toString (c.value, true);

    // Saturation to int32 comes first, then the low byte is taken: 1e10 becomes 0x7fffffff and so
    // 255. The signed variant reads the same byte as int8_t: 200 - 256 = -56, and -129 + 256 =
    // 127.
    EXPECT_EQ (varToLowByte (300), 44);
    EXPECT_EQ (varToLowByte (1e10), 255);
    EXPECT_EQ (varToLowByte (-1), 255);
    EXPECT_EQ (varToSignedLowByte (200), -56);
    EXPECT_EQ (varToSignedLowByte (-129), 127);
}
