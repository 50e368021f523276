#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"
#include "core/app/StartupTask.h"
#include "support/AllocationCounter.h"
#include "support/HostedPlugin.h"
#include "support/MidiReceiver.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    juce::File home()
    {
        return juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    }

    // A processor driven the way a host drives it, on the settings fixture (the
    // application object reads it once per test process).
    struct Driven
    {
        explicit Driven (double rate = 48000.0, int block = 480) : blockSize (block)
        {
            processor.setRateAndBufferSizeDetails (rate, block);
            processor.prepareToPlay (rate, block);
            audio.setSize (2, block);
            hostMidi.ensureSize (64 * 1024);
        }

        juce::StringArray run (std::initializer_list<juce::MidiMessage> messages = {}, int samples = -1)
        {
            hostMidi.clear();

            for (const auto& m : messages)
                hostMidi.addEvent (m, 0);

            const int n = samples < 0 ? blockSize : samples;
            audio.setSize (2, n, false, false, true);
            processor.processBlock (audio, hostMidi);
            return describeMidi (hostMidi);
        }

        // A block while the host bypasses the plug-in.
        juce::StringArray bypassed (std::initializer_list<juce::MidiMessage> messages = {})
        {
            hostMidi.clear();

            for (const auto& m : messages)
                hostMidi.addEvent (m, 0);

            processor.processBlockBypassed (audio, hostMidi);
            return describeMidi (hostMidi);
        }

        VornorvelAudioProcessor processor;
        juce::AudioBuffer<float> audio;
        juce::MidiBuffer hostMidi;
        int blockSize;
    };

    void useFixture (const juce::String& extra = {})
    {
        const auto text = settingsWithHistoryAndPacks (extra);
        writeSettingsFile (home(), text);

        // The application object reads the file once per process: when an earlier test in
        // this process already made it, hand it this test's settings directly.
        OrvelApp::getInstance().settingsFromJson (juce::JSON::parse (text));
    }

    const juce::StringArray none;
}

TEST (Processor, WithoutABankEveryMessagePassesThroughExactly)
{
    useFixture();
    Driven d;

    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::noteOn (3, 60, (uint8_t) 33), 0);
    in.addEvent (juce::MidiMessage::pitchWheel (3, 1000), 17);
    in.addEvent (juce::MidiMessage::controllerEvent (2, 7, 100), 100);
    in.addEvent (juce::MidiMessage::programChange (5, 3), 200);
    in.addEvent (juce::MidiMessage::noteOff (3, 60, (uint8_t) 12), 479);

    d.hostMidi = in;
    d.audio.clear();
    d.audio.setSample (0, 3, 0.5f);
    d.processor.processBlock (d.audio, d.hostMidi);

    EXPECT_EQ (describeMidi (d.hostMidi), describeMidi (in));
    EXPECT_EQ (d.audio.getMagnitude (0, d.audio.getNumSamples()), 0.0f);
}

TEST (Processor, AnEmptyStateSelectsTheNewestSuccessfulEntry)
{
    useFixture();
    Driven d;

    d.processor.setStateInformation (nullptr, 0);
    EXPECT_EQ (d.processor.getBankStateCode(), (1ull << 56) | 3);
}

TEST (Processor, OnScreenAndHostNotesOfOneBlockAreBothPlayed)
{
    useFixture();
    Driven d;
    d.processor.player.strumDelayMs = 0;
    d.processor.selectHistoryBank (0);
    d.run();

    d.processor.addUiMidi (juce::MidiMessage::noteOn (1, 60, (uint8_t) 100));
    const auto out = d.run ({ juce::MidiMessage::noteOn (1, 62, (uint8_t) 100) });

    EXPECT_TRUE (out.contains ("on 60 v90 ch1 @0"));
    EXPECT_TRUE (out.contains ("on 65 v90 ch1 @0"));

    // The host's release in a block with on-screen notes is not lost either.
    d.processor.addUiMidi (juce::MidiMessage::noteOff (1, 60));
    const auto released = d.run ({ juce::MidiMessage::noteOff (1, 62) });
    EXPECT_TRUE (released.contains ("off 62 v100 ch1 @0"));
    EXPECT_TRUE (released.contains ("off 64 v100 ch1 @0"));
}

TEST (Processor, OnScreenNotesWithoutABankComeOutAsThemselvesAtOnce)
{
    useFixture();
    Driven d;

    d.processor.addUiMidi (juce::MidiMessage::noteOn (1, 50, (uint8_t) 70));
    EXPECT_EQ (d.run ({ juce::MidiMessage::noteOn (2, 51, (uint8_t) 71) }),
               (juce::StringArray { "on 50 v70 ch1 @0", "on 51 v71 ch2 @0" }));

    // Nothing piles up to be replayed once a bank is chosen. The player takes the keys:
    // the notes that passed through are ended, as their note-offs will now reach it.
    d.processor.selectHistoryBank (0);
    EXPECT_EQ (d.run(), (juce::StringArray { "off 50 v100 ch1 @0", "off 51 v100 ch2 @0", "cc 123 0 ch1 @0", "cc 120 0 ch1 @0" }));
    EXPECT_EQ (d.run ({ juce::MidiMessage::noteOff (2, 51) }), none);
}

TEST (Processor, TinyBlocksStillLetStrummedNotesOutOnTime)
{
    useFixture();
    Driven d (48000.0, 16);   // a third of a millisecond per block
    d.processor.selectHistoryBank (0);
    d.run();
    d.run ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) });

    int blocksUntilSecond = -1;

    for (int i = 1; i <= 200 && blocksUntilSecond < 0; ++i)
        if (d.run().contains ("on 64 v90 ch1 @0"))
            blocksUntilSecond = i;

    // 20 ms of strum, let out once 2 ms or less remain: 18 ms. The two blocks before the
    // press already carried two thirds of a millisecond, so 52 more blocks make it.
    EXPECT_EQ (blocksUntilSecond, 52);
}

TEST (Processor, ABlockBeforeTheHostGaveASampleRateIsHarmless)
{
    useFixture();
    Driven d;
    d.processor.setRateAndBufferSizeDetails (0.0, 480);
    d.processor.selectHistoryBank (0);
    d.run();

    EXPECT_EQ (d.run ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) }), (juce::StringArray { "on 60 v90 ch1 @0" }));

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (d.run(), none);   // no time passes, so no strum note falls due
}

TEST (Processor, ReStrikingASoundingNoteEndsItFirst)
{
    useFixture();
    Driven d;
    d.processor.player.strumDelayMs = 0;
    d.processor.selectHistoryBank (0);
    d.run();

    EXPECT_EQ (d.run ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) }),        // C E G
               (juce::StringArray { "on 60 v90 ch1 @0", "on 64 v90 ch1 @0", "on 67 v90 ch1 @0" }));

    EXPECT_EQ (d.run ({ juce::MidiMessage::noteOn (1, 64, (uint8_t) 100) }),        // A C E
               (juce::StringArray { "on 57 v90 ch1 @0",
                                    "off 60 v90 ch1 @0", "on 60 v90 ch1 @0",
                                    "off 64 v90 ch1 @0", "on 64 v90 ch1 @0" }));

    // Letting A minor go keeps C and E, which C major still holds.
    EXPECT_EQ (d.run ({ juce::MidiMessage::noteOff (1, 64) }), (juce::StringArray { "off 57 v100 ch1 @0" }));
    EXPECT_EQ (d.run ({ juce::MidiMessage::noteOff (1, 60) }),
               (juce::StringArray { "off 60 v100 ch1 @0", "off 64 v100 ch1 @0", "off 67 v100 ch1 @0" }));
}

TEST (Processor, StoredPlayingSettingsAreKeptToTheControlsRanges)
{
    useFixture ("\"strumDelayMs\": 100000, \"velocityHumanize\": 200, \"strumHumanize\": 7.5, \"strumDirection\": 2");
    Driven d;

    EXPECT_EQ (d.processor.player.strumDelayMs.load(), 150);
    EXPECT_EQ (d.processor.player.velocityHumanize.load(), 70);
    EXPECT_EQ (d.processor.player.strumHumanize.load(), 1.0);
    EXPECT_EQ (d.processor.player.playMode.load(), 1);
    EXPECT_EQ (d.processor.player.descending.load(), 1);
}

TEST (Processor, StoredDownDirectionPlaysTheFirstChordFromTheTop)
{
    useFixture ("\"strumDirection\": 2");
    Driven d;
    d.processor.selectHistoryBank (0);
    d.run();

    EXPECT_EQ (d.run ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) }), (juce::StringArray { "on 67 v90 ch1 @0" }));
}

TEST (Processor, ConstructionPicksTheStoredLanguageAndDestructionSaves)
{
    useFixture ("\"lang\": \"de\"");
    auto settings = home().getChildFile (".config/vorn-orvel/data.json");

    {
        Driven d;
        EXPECT_EQ (d.processor.app.lang, "de");
        EXPECT_TRUE (d.processor.app.dirty.load());   // every language choice marks a change
        settings.deleteFile();
    }

    // Built and destroyed with nothing else happening still writes the file.
    EXPECT_TRUE (settings.existsAsFile());
}

TEST (Processor, TheStartupTaskRunsLaterEvenWhenTheInstanceIsGone)
{
    useFixture();

    // The tasks of instances that earlier tests made run first, so that what is counted
    // below is this instance's task alone (tasks that fall due together run in one go).
    ASSERT_TRUE (pumpUntil ([] { return StartupTask::getNumPending() == 0; }));

    {
        Driven d;
        EXPECT_EQ (StartupTask::getNumPending(), 1);
    }

    EXPECT_TRUE (pumpUntil ([] { return StartupTask::getNumPending() == 0; }));
}

TEST (Processor, ProcessBlockNeverAllocatesInAnyPath)
{
    useFixture();
    Driven d;
    d.processor.player.strumDelayMs = 30;
    d.processor.player.velocityHumanize = 10;
    d.processor.player.strumHumanize = 0.5;

    auto runCounted = [&] (std::initializer_list<juce::MidiMessage> messages)
    {
        d.hostMidi.clear();

        for (const auto& m : messages)
            d.hostMidi.addEvent (m, 0);

        CountAllocations counter;
        d.processor.processBlock (d.audio, d.hostMidi);
        return counter.allocations() + counter.frees();
    };

    EXPECT_EQ (runCounted ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 9) }), 0u);      // thru
    d.processor.selectHistoryBank (0);
    EXPECT_EQ (runCounted ({}), 0u);                                                        // bank change
    EXPECT_EQ (runCounted ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 9),
                             juce::MidiMessage::noteOn (1, 62, (uint8_t) 9) }), 0u);        // chords
    d.processor.addUiMidi (juce::MidiMessage::noteOn (1, 61, (uint8_t) 9));
    EXPECT_EQ (runCounted ({ juce::MidiMessage::noteOff (1, 60) }), 0u);                    // on-screen + host

    // The old bank stays alive for the audio side, which ends its notes.
    d.processor.selectHistoryBank (2);
    EXPECT_EQ (runCounted ({}), 0u);
    EXPECT_TRUE (describeMidi (d.hostMidi)[0].startsWith ("off ")) << describeMidi (d.hostMidi).joinIntoString (", ");
    d.processor.selectPackBank (1, 1);
    EXPECT_EQ (runCounted ({ juce::MidiMessage::allNotesOff (1) }), 0u);

    auto bypassedCounted = [&] (std::initializer_list<juce::MidiMessage> messages)
    {
        d.hostMidi.clear();

        for (const auto& m : messages)
            d.hostMidi.addEvent (m, 0);

        CountAllocations counter;
        d.processor.processBlockBypassed (d.audio, d.hostMidi);
        return counter.allocations() + counter.frees();
    };

    EXPECT_EQ (runCounted ({ juce::MidiMessage::noteOn (1, 48, (uint8_t) 9) }), 0u);
    d.processor.addUiMidi (juce::MidiMessage::noteOn (1, 61, (uint8_t) 9));
    EXPECT_EQ (bypassedCounted ({ juce::MidiMessage::noteOn (1, 50, (uint8_t) 9) }), 0u);   // bypass begins
    EXPECT_EQ (bypassedCounted ({ juce::MidiMessage::noteOn (1, 51, (uint8_t) 9) }), 0u);
    EXPECT_EQ (runCounted ({}), 0u);                                                        // bypass ends
    EXPECT_EQ (runCounted ({ juce::MidiMessage::noteOn (1, 48, (uint8_t) 9) }), 0u);
    d.processor.releaseResources();
    d.processor.prepareToPlay (44100.0, 256);
    EXPECT_EQ (runCounted ({}), 0u);                                                        // started again

    EXPECT_EQ (runCounted ({ juce::MidiMessage::noteOn (1, 70, (uint8_t) 9) }), 0u);
    d.processor.setStateInformation ("\0\0\0\0\0\0\0\0", 8);
    EXPECT_EQ (runCounted ({}), 0u);                                                        // to no bank
    EXPECT_EQ (describeMidi (d.hostMidi), (juce::StringArray { "off 70 v100 ch1 @0", "cc 123 0 ch1 @0", "cc 120 0 ch1 @0" }));
}

TEST (Processor, AHostBufferAsSmallAsJucesWrapperReservesTakesABurstWithoutAllocating)
{
    useFixture ("\"strumDelayMs\": 0, " + burstHistoryJson());
    Driven d;
    d.processor.selectHistoryBank (0);

    // What JUCE's VST3 wrapper reserves for its buffer.
    d.hostMidi = juce::MidiBuffer();
    d.hostMidi.ensureSize (2048);

    MidiReceiver instrument;
    size_t allocations = 0;

    auto run = [&] (bool press, bool release)
    {
        d.hostMidi.clear();

        for (int key = 40; key < 104; ++key)
        {
            if (press)
                d.hostMidi.addEvent (juce::MidiMessage::noteOn (1, key, (uint8_t) 100), 0);
            else if (release)
                d.hostMidi.addEvent (juce::MidiMessage::noteOff (1, key), 0);
        }

        {
            CountAllocations counter;
            d.processor.processBlock (d.audio, d.hostMidi);
            allocations += counter.allocations() + counter.frees();
        }

        instrument.take (d.hostMidi);
    };

    run (false, false);

    for (int round = 0; round < 3; ++round)
    {
        run (true, false);
        int noteOns = 0;

        for (const auto metadata : d.hostMidi)
            noteOns += metadata.getMessage().isNoteOn() ? 1 : 0;

        EXPECT_EQ (noteOns, 64 * 7);
        EXPECT_GT (d.hostMidi.data.size(), 6 * 1024);   // with the notes struck again

        run (false, true);
        EXPECT_TRUE (instrument.isSilent()) << instrument.describeSounding().joinIntoString (", ");
    }

    EXPECT_EQ (allocations, 0u);
}

TEST (Processor, HugeSysExPassesThroughWithoutAllocating)
{
    useFixture();
    Driven d;
    d.processor.player.strumDelayMs = 0;

    // A MIDI buffer event holds at most 64 KB: three of the largest, more than anything
    // the processor reserves.
    const std::vector<uint8_t> bytes (65000, 0x11);
    const auto sysex = juce::MidiMessage::createSysExMessage (bytes.data(), (int) bytes.size());

    auto runWithSysEx = [&] (bool bypass)
    {
        d.hostMidi.clear();

        for (int i = 0; i < 3; ++i)
            d.hostMidi.addEvent (sysex, 7 + i);

        CountAllocations counter;

        if (bypass)
            d.processor.processBlockBypassed (d.audio, d.hostMidi);
        else
            d.processor.processBlock (d.audio, d.hostMidi);

        return counter.allocations() + counter.frees();
    };

    auto onlyTheSysEx = [&]
    {
        int n = 0;

        for (const auto metadata : d.hostMidi)
            if (metadata.numBytes != sysex.getRawDataSize() || metadata.samplePosition != 7 + n++)
                return false;

        return n == 3;
    };

    // No bank: with nothing to add the host's buffer goes back as it came.
    EXPECT_EQ (runWithSysEx (false), 0u);
    EXPECT_TRUE (onlyTheSysEx());

    // A note of the on-screen keyboard does not fit beside it: it waits for the next block.
    d.processor.addUiMidi (juce::MidiMessage::noteOn (1, 50, (uint8_t) 70));
    EXPECT_EQ (runWithSysEx (false), 0u);
    EXPECT_TRUE (onlyTheSysEx());
    EXPECT_EQ (d.run(), (juce::StringArray { "on 50 v70 ch1 @0" }));

    // With a bank the SysEx is dropped, as all MIDI but notes is; the note that passed
    // through is ended.
    d.processor.selectHistoryBank (0);
    EXPECT_EQ (runWithSysEx (false), 0u);
    EXPECT_EQ (describeMidi (d.hostMidi), (juce::StringArray { "off 50 v100 ch1 @0", "cc 123 0 ch1 @0", "cc 120 0 ch1 @0" }));

    // Bypass beginning with a chord held: its note-offs follow the SysEx a block later.
    EXPECT_EQ (d.run ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) }).size(), 3);
    EXPECT_EQ (runWithSysEx (true), 0u);
    EXPECT_TRUE (onlyTheSysEx());
    EXPECT_EQ (d.bypassed(), (juce::StringArray { "off 60 v100 ch1 @0", "off 64 v100 ch1 @0", "off 67 v100 ch1 @0" }));
    EXPECT_EQ (runWithSysEx (true), 0u);
    EXPECT_TRUE (onlyTheSysEx());
}

TEST (Processor, WhileBypassedOnScreenNotesPassAsThemselvesAndEndWhenThePlayerTakesOver)
{
    useFixture();
    Driven d;
    d.processor.player.strumDelayMs = 0;
    d.processor.selectHistoryBank (0);
    d.run();

    d.processor.addUiMidi (juce::MidiMessage::noteOn (1, 60, (uint8_t) 70));
    EXPECT_EQ (d.bypassed ({ juce::MidiMessage::noteOn (2, 64, (uint8_t) 80) }),
               (juce::StringArray { "on 60 v70 ch1 @0", "on 64 v80 ch2 @0" }));

    // A bank chosen meanwhile sends the two controllers at once. The notes that went
    // through are still held on the host's side: their note-offs pass through as long as
    // bypass lasts, so they are still followed.
    d.processor.selectHistoryBank (2);
    EXPECT_EQ (d.bypassed(), (juce::StringArray { "cc 123 0 ch1 @0", "cc 120 0 ch1 @0" }));
    EXPECT_EQ (d.bypassed ({ juce::MidiMessage::noteOn (3, 62, (uint8_t) 90) }), (juce::StringArray { "on 62 v90 ch3 @0" }));

    // Bypass ends: the notes that went through and still sound are ended, the keys are
    // the player's again.
    EXPECT_EQ (d.run(), (juce::StringArray { "off 60 v100 ch1 @0", "off 62 v100 ch3 @0", "off 64 v100 ch2 @0" }));
    EXPECT_EQ (d.run ({ juce::MidiMessage::noteOff (3, 62) }), none);
    EXPECT_EQ (d.run ({ juce::MidiMessage::noteOn (1, 60, (uint8_t) 100) }),     // "Second": A minor
               (juce::StringArray { "on 57 v90 ch1 @0", "on 60 v90 ch1 @0", "on 64 v90 ch1 @0" }));
}
