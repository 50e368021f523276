#include "support/AllocationCounter.h"
#include "support/HostedPlugin.h"
#include "support/MidiReceiver.h"
#include "support/SettingsFixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

// JUCE's VST3 wrapper hands the plug-in a MIDI buffer of its own, with 2 KB reserved. A
// burst of 64 seven-note chords without strum writes about 7 KB into it in one block.
TEST (HostMidiBuffer, A64ChordBurstIntoTheWrappersOwnBufferAllocatesNothingInThePlugIn)
{
    const juce::File home (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    writeSettingsFile (home, settingsWithHistoryAndPacks ("\"strumDelayMs\": 0, " + burstHistoryJson()));

    HostedPlugin plugin (48000.0, 480);
    ASSERT_TRUE (plugin.isLoaded());

    const uint8_t code[] = { 0, 0, 0, 0, 0, 0, 0, 1 };
    plugin.setPluginState (code, sizeof (code));

    // The host's own buffer, kept from block to block and large enough that the host side
    // does not grow it; only the plug-in's allocations are counted.
    juce::MidiBuffer midi;
    midi.ensureSize (64 * 1024);
    MidiReceiver instrument;
    size_t allocations = 0;
    int noteOns = 0, noteOffs = 0;

    auto run = [&] (bool press, bool release)
    {
        midi.clear();

        for (int key = 40; key < 104; ++key)
        {
            if (press)
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (uint8_t) 100), 0);
            else if (release)
                midi.addEvent (juce::MidiMessage::noteOff (1, key), 0);
        }

        {
            CountAllocations counter (plugin.getModuleAddress());
            plugin.processInPlace (midi);
            allocations += counter.allocations() + counter.frees();
        }

        instrument.take (midi);
        noteOns = noteOffs = 0;

        for (const auto metadata : midi)
        {
            noteOns += metadata.getMessage().isNoteOn() ? 1 : 0;
            noteOffs += metadata.getMessage().isNoteOff() ? 1 : 0;
        }
    };

    run (false, false);

    for (int round = 0; round < 3; ++round)
    {
        run (true, false);
        EXPECT_EQ (noteOns, 64 * 7);
        EXPECT_GT (noteOffs, 300);   // notes struck again while another chord holds them

        run (false, true);
        EXPECT_EQ (noteOns, 0);
        EXPECT_TRUE (instrument.isSilent()) << instrument.describeSounding().joinIntoString (", ");
    }

    EXPECT_EQ (allocations, 0u);
}
