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

// A change of bank while every one of the 128 notes sounds: 128 note-offs, then the two
// controllers, written into the wrapper's own buffer without allocating in the plug-in,
// whether the new bank plays or there is none and MIDI passes through.
TEST (HostMidiBuffer, EndingAll128NotesAtABankChangeAllocatesNothingInThePlugIn)
{
    const juce::File home (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    writeSettingsFile (home, settingsWithHistoryAndPacks ("\"strumDelayMs\": 0"));

    HostedPlugin plugin (48000.0, 480);
    ASSERT_TRUE (plugin.isLoaded());

    juce::MidiBuffer midi;
    midi.ensureSize (64 * 1024);
    MidiReceiver instrument (MidiReceiver::AllNotesOff::ignored);

    // One block with every key pressed, released or neither; returns the plug-in's
    // allocations and frees.
    auto run = [&] (int keys)
    {
        midi.clear();

        for (int key = 0; key < 128; ++key)
        {
            if (keys > 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (uint8_t) 100), 0);
            else if (keys < 0)
                midi.addEvent (juce::MidiMessage::noteOff (1, key), 0);
        }

        size_t allocations = 0;

        {
            CountAllocations counter (plugin.getModuleAddress());
            plugin.processInPlace (midi);
            allocations = counter.allocations() + counter.frees();
        }

        instrument.take (midi);
        return allocations;
    };

    juce::StringArray everyNoteEndedThenTheControllers;

    for (int note = 0; note < 128; ++note)
        everyNoteEndedThenTheControllers.add ("off " + juce::String (note) + " v100 ch1 @0");

    everyNoteEndedThenTheControllers.addArray ({ "cc 123 0 ch1 @0", "cc 120 0 ch1 @0" });

    struct Case
    {
        const char* what;
        std::vector<uint8_t> state;
    };

    const Case cases[] {
        { "another bank", { 2, 0, 0, 0, 0, 0, 0, 1 } },
        { "no bank",      std::vector<uint8_t> (8, 0) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // "First": keys 60, 62 and 64 play chords that hold 60, 62 and 64 among others,
        // every other key plays itself.
        const uint8_t first[] = { 0, 0, 0, 0, 0, 0, 0, 1 };
        plugin.setPluginState (first, sizeof (first));
        run (0);
        run (1);
        ASSERT_EQ (instrument.describeSounding().size(), 128) << instrument.describeSounding().joinIntoString (", ");

        plugin.setPluginState (c.state.data(), c.state.size());
        EXPECT_EQ (run (0), 0u);
        EXPECT_EQ (describeMidi (midi), everyNoteEndedThenTheControllers);
        EXPECT_TRUE (instrument.isSilent()) << instrument.describeSounding().joinIntoString (", ");

        run (-1);
    }
}
