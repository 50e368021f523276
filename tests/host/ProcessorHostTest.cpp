#include "support/HostedPlugin.h"
#include "support/MidiReceiver.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // Every test starts the plug-in on the same settings file (the plug-in reads it once
    // per process). An instrument behind it hears everything it gives out but All Notes
    // Off and All Sound Off.
    class ProcessorHost : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            writeSettingsFile (currentHome(), settingsWithHistoryAndPacks());
            plugin = std::make_unique<HostedPlugin> (48000.0, 480);
            ASSERT_TRUE (plugin->isLoaded());
        }

        void TearDown() override { plugin.reset(); }

        void setState (std::initializer_list<uint8_t> bytes)
        {
            std::vector<uint8_t> data (bytes);
            plugin->setPluginState (data.data(), data.size());
        }

        juce::StringArray play (std::initializer_list<juce::MidiMessage> messages)
        {
            auto out = plugin->processBlock (midiAt0 (messages));
            EXPECT_TRUE (plugin->lastAudioWasSilent());
            instrument.take (out);
            return describeMidi (out);
        }

        juce::StringArray idle() { return play ({}); }

        std::vector<uint8_t> state()
        {
            auto block = plugin->getPluginState();
            auto* bytes = static_cast<const uint8_t*> (block.getData());
            return std::vector<uint8_t> (bytes, bytes + block.getSize());
        }

        std::unique_ptr<HostedPlugin> plugin;
        MidiReceiver instrument { MidiReceiver::AllNotesOff::ignored };
    };

    using Bytes = std::vector<uint8_t>;
    const juce::StringArray none;
}

TEST_F (ProcessorHost, WithoutABankMidiPassesThroughUntouchedAndAudioIsSilent)
{
    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::noteOn (3, 60, (uint8_t) 33), 0);
    in.addEvent (juce::MidiMessage::pitchWheel (3, 1000), 17);
    in.addEvent (juce::MidiMessage::controllerEvent (2, 7, 100), 100);
    in.addEvent (juce::MidiMessage::noteOff (3, 60, (uint8_t) 12), 479);

    auto out = describeMidi (plugin->processBlock (in));

    // VST3 carries controllers and pitch bend as parameter changes, which JUCE's hosting
    // and wrapper deliver at the start of the block; the notes keep their positions.
    EXPECT_TRUE (out.contains ("cc 7 100 ch2 @0"));
    EXPECT_TRUE (out.contains ("Pitch wheel 1000 Channel 3 ch3 @0"));
    out.removeString ("cc 7 100 ch2 @0");
    out.removeString ("Pitch wheel 1000 Channel 3 ch3 @0");
    EXPECT_EQ (out, (juce::StringArray { "on 60 v33 ch3 @0", "off 60 v12 ch3 @479" }));

    EXPECT_TRUE (plugin->lastAudioWasSilent());
    EXPECT_EQ (state(), Bytes (8, 0));
}

TEST_F (ProcessorHost, StateNamesTheSelectedHistoryEntryAndPackList)
{
    setState ({ 3, 0, 0, 0, 0, 0, 0, 1 });
    EXPECT_EQ (state(), (Bytes { 3, 0, 0, 0, 0, 0, 0, 1 }));

    setState ({ 5, 0, 0, 0, 0, 2, 0, 2 });
    EXPECT_EQ (state(), (Bytes { 5, 0, 0, 0, 0, 2, 0, 2 }));

    setState ({ 0, 0, 0, 0, 0, 0, 0, 0 });
    EXPECT_EQ (state(), Bytes (8, 0));
}

TEST_F (ProcessorHost, RestoredHistoryBankPlaysItsChordStrummedUpwardsAcrossBlocks)
{
    setState ({ 0, 0, 0, 0, 0, 0, 0, 1 });   // "First": C major on key 60

    // A new bank first stops everything, then the chord's first note sounds; with 20 ms
    // of strum and 10 ms blocks the next notes follow two and four blocks later.
    EXPECT_EQ (play ({ juce::MidiMessage::noteOn (5, 60, (uint8_t) 1) }),
               (juce::StringArray { "cc 123 0 ch1 @0", "cc 120 0 ch1 @0", "on 60 v90 ch1 @0" }));
    EXPECT_EQ (idle(), none);
    EXPECT_EQ (idle(), (juce::StringArray { "on 64 v90 ch1 @0" }));
    EXPECT_EQ (idle(), none);
    EXPECT_EQ (idle(), (juce::StringArray { "on 67 v90 ch1 @0" }));

    EXPECT_EQ (play ({ juce::MidiMessage::noteOff (5, 60) }),
               (juce::StringArray { "off 60 v100 ch1 @0", "off 64 v100 ch1 @0", "off 67 v100 ch1 @0" }));
}

TEST_F (ProcessorHost, KeysWithoutAChordComeOutAsThemselvesAndOtherMidiIsDropped)
{
    setState ({ 0, 0, 0, 0, 0, 0, 0, 1 });
    idle();

    EXPECT_EQ (play ({ juce::MidiMessage::noteOn (2, 40, (uint8_t) 127),
                       juce::MidiMessage::pitchWheel (1, 3000),
                       juce::MidiMessage::programChange (1, 4),
                       juce::MidiMessage::controllerEvent (1, 1, 64) }),
               (juce::StringArray { "on 40 v90 ch1 @0" }));

    // A note-on of velocity 0 is a release.
    EXPECT_EQ (play ({ juce::MidiMessage (0x92, 40, 0) }), (juce::StringArray { "off 40 v100 ch1 @0" }));
}

TEST_F (ProcessorHost, ChangingBankStopsNotesButReselectingTheSameEntryDoesNot)
{
    setState ({ 0, 0, 0, 0, 0, 0, 0, 1 });
    play ({ juce::MidiMessage::noteOn (1, 62, (uint8_t) 100) });

    setState ({ 0, 0, 0, 0, 0, 0, 0, 1 });   // the same history entry: the same bank object
    EXPECT_EQ (idle(), none);
    EXPECT_EQ (idle(), (juce::StringArray { "on 65 v90 ch1 @0" }));

    setState ({ 2, 0, 0, 0, 0, 0, 0, 1 });   // another entry
    EXPECT_EQ (idle(), (juce::StringArray { "off 62 v100 ch1 @0", "off 65 v100 ch1 @0", "cc 123 0 ch1 @0", "cc 120 0 ch1 @0" }));

    // Nothing of the old chord comes out afterwards, even its pending third note.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (idle(), none);

    EXPECT_TRUE (instrument.isSilent()) << instrument.describeSounding().joinIntoString (", ");
}

// Chords held while the host restores a state that names another bank, or none: each
// note that sounds gets a note-off of its own (velocity 100, channel 1, as the player's
// note-offs), once however many chords hold it, before the two controllers; the notes
// still to come in the strums never sound.
TEST_F (ProcessorHost, EveryStateThatChangesTheBankEndsTheSoundingNotesBeforeTheControllers)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> state;
    };

    const Case cases[] {
        { "another history entry",     { 2, 0, 0, 0, 0, 0, 0, 1 } },
        { "a pack list",               { 1, 0, 0, 0, 0, 2, 0, 2 } },
        { "a state of another length", std::vector<uint8_t> (16, 0xee) },   // the newest entry
        { "no bank",                   Bytes (8, 0) },
        { "an unknown kind",           { 0, 0, 0, 0, 0, 0, 0, 7 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setState ({ 0, 0, 0, 0, 0, 0, 0, 1 });
        idle();

        // C (60 64 67) and Am (57 60 64) struck together and strummed upwards: 60 is
        // struck twice, 67 and Am's 64 are still to come.
        play ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100), juce::MidiMessage::noteOn (1, 64, (uint8_t) 100) });
        idle();
        idle();
        ASSERT_EQ (instrument.describeSounding(), (juce::StringArray { "57 ch1", "60 ch1", "64 ch1" }));

        plugin->setPluginState (c.state.data(), c.state.size());
        EXPECT_EQ (idle(), (juce::StringArray { "off 57 v100 ch1 @0", "off 60 v100 ch1 @0", "off 64 v100 ch1 @0",
                                                "cc 123 0 ch1 @0", "cc 120 0 ch1 @0" }));

        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (idle(), none);

        EXPECT_TRUE (instrument.isSilent()) << instrument.describeSounding().joinIntoString (", ");
    }
}

// A note that passed through while there was no bank still sounds when a bank is chosen:
// its note-off will reach the player, which lets nothing out for it, so the plug-in ends
// it itself.
TEST_F (ProcessorHost, ANoteThatPassedThroughIsEndedWhenABankTakesTheKeys)
{
    EXPECT_EQ (play ({ juce::MidiMessage::noteOn (4, 70, (uint8_t) 50) }), juce::StringArray { "on 70 v50 ch4 @0" });

    setState ({ 0, 0, 0, 0, 0, 0, 0, 1 });
    EXPECT_EQ (idle(), (juce::StringArray { "off 70 v100 ch4 @0", "cc 123 0 ch1 @0", "cc 120 0 ch1 @0" }));
    EXPECT_EQ (play ({ juce::MidiMessage::noteOff (4, 70) }), none);
    EXPECT_TRUE (instrument.isSilent()) << instrument.describeSounding().joinIntoString (", ");
}

TEST_F (ProcessorHost, RestoringNoBankStopsTheSoundingChordAndReturnsToThru)
{
    setState ({ 0, 0, 0, 0, 0, 0, 0, 1 });
    play ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) });

    setState ({ 0, 0, 0, 0, 0, 0, 0, 0 });

    EXPECT_EQ (play ({ juce::MidiMessage::noteOn (4, 70, (uint8_t) 50) }),
               (juce::StringArray { "off 60 v100 ch1 @0", "cc 123 0 ch1 @0", "cc 120 0 ch1 @0", "on 70 v50 ch4 @0" }));
    EXPECT_EQ (play ({ juce::MidiMessage::noteOff (4, 70, (uint8_t) 0) }), (juce::StringArray { "off 70 v0 ch4 @0" }));
    EXPECT_TRUE (instrument.isSilent()) << instrument.describeSounding().joinIntoString (", ");
}

TEST_F (ProcessorHost, AStateOfAnotherLengthSelectsTheNewestSuccessfulEntry)
{
    const std::vector<uint8_t> sixteen (16, 0xee);
    plugin->setPluginState (sixteen.data(), sixteen.size());

    EXPECT_EQ (state(), (Bytes { 3, 0, 0, 0, 0, 0, 0, 1 }));
}

TEST_F (ProcessorHost, PositionsThatDoNotExistLeaveTheBankAsItWas)
{
    setState ({ 2, 0, 0, 0, 0, 0, 0, 1 });

    setState ({ 9, 0, 0, 0, 0, 0, 0, 1 });    // past the end of the history
    EXPECT_EQ (state(), (Bytes { 2, 0, 0, 0, 0, 0, 0, 1 }));

    setState ({ 6, 0, 0, 0, 0, 0, 0, 2 });    // list 6 of pack 0: the pack has six lists
    setState ({ 0, 0, 0, 0, 0, 3, 0, 2 });    // pack 3 of three
    EXPECT_EQ (state(), (Bytes { 2, 0, 0, 0, 0, 0, 0, 1 }));

    setState ({ 0, 0, 0, 0, 0, 0, 0, 7 });    // an unknown kind clears the bank
    EXPECT_EQ (state(), Bytes (8, 0));
}

TEST_F (ProcessorHost, HostAllNotesOffReleasesHeldChords)
{
    setState ({ 0, 0, 0, 0, 0, 0, 0, 1 });
    idle();
    play ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) });

    EXPECT_EQ (play ({ juce::MidiMessage::allNotesOff (3) }),
               (juce::StringArray { "cc 123 0 ch1 @0", "cc 120 0 ch1 @0", "off 60 v100 ch1 @0" }));

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (idle(), none);
}

TEST_F (ProcessorHost, PackListPlaysFromKey48)
{
    setState ({ 1, 0, 0, 0, 0, 2, 0, 2 });    // pack 2, list 1: "P1" = 49 53 on key 48
    idle();

    EXPECT_EQ (play ({ juce::MidiMessage::noteOn (1, 48, (uint8_t) 100) }), (juce::StringArray { "on 49 v90 ch1 @0" }));
    idle();
    EXPECT_EQ (idle(), (juce::StringArray { "on 53 v90 ch1 @0" }));
}

TEST (ProcessorHostLifetime, APlayedChordIsCountedAndSavedWhenTheInstanceIsDestroyed)
{
    writeSettingsFile (currentHome(), settingsWithHistoryAndPacks());

    {
        HostedPlugin plugin (48000.0, 480);
        ASSERT_TRUE (plugin.isLoaded());

        const uint8_t code[] = { 0, 0, 0, 0, 0, 0, 0, 1 };
        plugin.setPluginState (code, sizeof (code));
        plugin.processBlock (midiAt0 ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) }));
        plugin.processBlock (midiAt0 ({ juce::MidiMessage::noteOff (1, 60) }));
        plugin.processBlock (midiAt0 ({ juce::MidiMessage::noteOn (1, 30, (uint8_t) 100) }));   // no chord: not counted
    }

    const auto saved = readSettingsFile (currentHome());
    ASSERT_TRUE (saved.isObject());
    EXPECT_EQ ((int) saved["chordTriggerCount"], 8);
    EXPECT_EQ ((int) saved["chordTriggerDeltaCount"], 3);
}
