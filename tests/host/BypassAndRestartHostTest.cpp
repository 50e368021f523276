#include "support/HostedPlugin.h"
#include "support/MidiReceiver.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The plug-in playing history entry 0 ("First": C major 60 64 67 on key 60, strummed
    // upwards by 20 ms) in 10 ms blocks, with an instrument behind it hearing everything
    // it gives out but All Notes Off and All Sound Off.
    class HostStopsAndBypasses : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            writeSettingsFile (currentHome(), settingsWithHistoryAndPacks());
            plugin = std::make_unique<HostedPlugin> (48000.0, 480);
            ASSERT_TRUE (plugin->isLoaded());

            const uint8_t code[] = { 0, 0, 0, 0, 0, 0, 0, 1 };
            plugin->setPluginState (code, sizeof (code));
            EXPECT_EQ (idle(), (juce::StringArray { "cc 123 0 ch1 @0", "cc 120 0 ch1 @0" }));
        }

        juce::StringArray play (std::initializer_list<juce::MidiMessage> messages)
        {
            const auto out = plugin->processBlock (midiAt0 (messages));
            EXPECT_TRUE (plugin->lastAudioWasSilent());
            instrument.take (out);
            return describeMidi (out);
        }

        juce::StringArray idle() { return play ({}); }

        // Everything given out over the next blocks.
        juce::StringArray idleFor (int blocks)
        {
            juce::StringArray all;

            for (int i = 0; i < blocks; ++i)
                all.addArray (idle());

            return all;
        }

        // Key 60 pressed, the whole chord strummed out, and released again.
        void expectTheWholeChord()
        {
            auto out = play ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) });
            out.addArray (idleFor (10));
            EXPECT_EQ (out, (juce::StringArray { "on 60 v90 ch1 @0", "on 64 v90 ch1 @0", "on 67 v90 ch1 @0" }));

            EXPECT_EQ (play ({ juce::MidiMessage::noteOff (1, 60) }),
                       (juce::StringArray { "off 60 v100 ch1 @0", "off 64 v100 ch1 @0", "off 67 v100 ch1 @0" }));
        }

        std::unique_ptr<HostedPlugin> plugin;
        MidiReceiver instrument { MidiReceiver::AllNotesOff::ignored };
        const juce::StringArray none;
    };
}

TEST_F (HostStopsAndBypasses, BypassLetsGoOfAHeldChordAndTheNextPressPlaysInFull)
{
    play ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) });
    idleFor (5);
    EXPECT_EQ (instrument.describeSounding(), (juce::StringArray { "60 ch1", "64 ch1", "67 ch1" }));

    plugin->setBypassed (true);
    EXPECT_EQ (idle(), (juce::StringArray { "off 60 v100 ch1 @0", "off 64 v100 ch1 @0", "off 67 v100 ch1 @0" }));

    // The key's release while bypassed passes through as it came.
    EXPECT_EQ (play ({ juce::MidiMessage::noteOff (1, 60) }), (juce::StringArray { "off 60 v0 ch1 @0" }));

    plugin->setBypassed (false);
    EXPECT_EQ (idle(), none);
    EXPECT_TRUE (instrument.isSilent());

    expectTheWholeChord();
    EXPECT_TRUE (instrument.isSilent()) << instrument.describeSounding().joinIntoString (", ");
}

TEST_F (HostStopsAndBypasses, BypassBeginningMidStrumDropsTheRestAndMidiPassesThrough)
{
    EXPECT_EQ (play ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) }), (juce::StringArray { "on 60 v90 ch1 @0" }));

    // 64 and 67 are still to come when bypass begins: they never do.
    plugin->setBypassed (true);
    EXPECT_EQ (play ({ juce::MidiMessage::noteOn (3, 62, (uint8_t) 50) }),
               (juce::StringArray { "off 60 v100 ch1 @0", "on 62 v50 ch3 @0" }));
    EXPECT_EQ (idleFor (6), none);
    EXPECT_EQ (play ({ juce::MidiMessage::noteOff (1, 60) }), (juce::StringArray { "off 60 v0 ch1 @0" }));

    // Bypass ends with 62 still held: the plug-in takes the keys over again, and ends the
    // note whose release would no longer pass through.
    plugin->setBypassed (false);
    EXPECT_EQ (idle(), (juce::StringArray { "off 62 v100 ch3 @0" }));
    EXPECT_EQ (play ({ juce::MidiMessage::noteOff (3, 62) }), none);
    EXPECT_TRUE (instrument.isSilent());

    expectTheWholeChord();
    EXPECT_TRUE (instrument.isSilent()) << instrument.describeSounding().joinIntoString (", ");
}

TEST_F (HostStopsAndBypasses, StoppingAndStartingAgainWhileAChordIsHeldLeavesNothingSounding)
{
    play ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) });
    idleFor (2);
    EXPECT_EQ (instrument.describeSounding(), (juce::StringArray { "60 ch1", "64 ch1" }));

    // The host deactivates the plug-in and activates it again at another rate and block
    // size; 67 was still to come.
    plugin->restart (44100.0, 256);
    EXPECT_EQ (idle(), (juce::StringArray { "off 60 v100 ch1 @0", "off 64 v100 ch1 @0" }));
    EXPECT_EQ (idleFor (10), none);

    // The key was let go with everything else: its release sends nothing.
    EXPECT_EQ (play ({ juce::MidiMessage::noteOff (1, 60) }), none);
    EXPECT_TRUE (instrument.isSilent());

    expectTheWholeChord();
    EXPECT_TRUE (instrument.isSilent()) << instrument.describeSounding().joinIntoString (", ");
}

TEST_F (HostStopsAndBypasses, NotesPassingThroughWhenABankIsChosenWhileBypassedAreEndedWhenBypassEnds)
{
    plugin->setBypassed (true);
    EXPECT_EQ (play ({ juce::MidiMessage::noteOn (3, 62, (uint8_t) 50) }), (juce::StringArray { "on 62 v50 ch3 @0" }));

    // Still held on the host's side: its note-off would pass through while bypass lasts.
    const uint8_t code[] = { 2, 0, 0, 0, 0, 0, 0, 1 };
    plugin->setPluginState (code, sizeof (code));
    EXPECT_EQ (idle(), (juce::StringArray { "cc 123 0 ch1 @0", "cc 120 0 ch1 @0" }));
    EXPECT_EQ (instrument.describeSounding(), juce::StringArray { "62 ch3" });

    // Bypass ends first: the player takes the keys and ends it.
    plugin->setBypassed (false);
    EXPECT_EQ (idle(), (juce::StringArray { "off 62 v100 ch3 @0" }));
    EXPECT_EQ (play ({ juce::MidiMessage::noteOff (3, 62) }), none);
    EXPECT_TRUE (instrument.isSilent()) << instrument.describeSounding().joinIntoString (", ");
}
