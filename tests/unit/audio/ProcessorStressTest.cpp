#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/MidiReceiver.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <thread>

using namespace testing_support;

// The audio thread plays, now and then bypassed, while every other thread that may touch
// the processor does so at the same time: bank selections from the user interface, state
// restores and stops of processing from the host, on-screen keyboard notes, the playing
// controls, and transpositions and favourites of the chords being played. Built with
// ThreadSanitizer in CI.
TEST (ProcessorStress, EverythingAtOnceStaysRaceFreeAllocationFreeAndLeavesNoNoteHanging)
{
    writeSettingsFile (juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})), settingsWithHistoryAndPacks());

    VornorvelAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 64);
    processor.prepareToPlay (48000.0, 64);

    std::atomic<bool> stop { false };
    std::atomic<size_t> audioAllocations { 0 };
    std::atomic<int> blocks { 0 };
    // An instrument that ignores All Notes Off: every note must get a note-off of its own.
    MidiReceiver receiver (MidiReceiver::AllNotesOff::ignored);

    juce::AudioBuffer<float> audio (2, 64);
    juce::MidiBuffer hostMidi;
    hostMidi.ensureSize (256 * 1024);

    std::thread audioThread ([&]
    {
        juce::Random random (1);
        bool bypassed = false;

        while (! stop)
        {
            if (random.nextInt (40) == 0)
                bypassed = ! bypassed;

            hostMidi.clear();

            for (int i = random.nextInt (4); --i >= 0;)
            {
                const int key = 55 + random.nextInt (12);
                hostMidi.addEvent (random.nextBool() ? juce::MidiMessage::noteOn (1, key, (uint8_t) 100)
                                                     : juce::MidiMessage::noteOff (1, key), 0);
            }

            if (random.nextInt (50) == 0)
                hostMidi.addEvent (juce::MidiMessage::allNotesOff (1), 0);

            {
                CountAllocations counter;

                if (bypassed)
                    processor.processBlockBypassed (audio, hostMidi);
                else
                    processor.processBlock (audio, hostMidi);

                audioAllocations += counter.allocations() + counter.frees();
            }

            receiver.take (hostMidi);
            ++blocks;
        }
    });

    std::thread hostStateThread ([&]
    {
        juce::Random random (2);

        while (! stop)
        {
            uint8_t code[8] = {};
            const int kind = random.nextInt (3);

            if (kind == 1)
            {
                code[0] = (uint8_t) random.nextInt (6);
                code[7] = 1;
            }
            else if (kind == 2)
            {
                code[0] = (uint8_t) random.nextInt (7);
                code[5] = (uint8_t) random.nextInt (4);
                code[7] = 2;
            }

            processor.setStateInformation (code, 8);
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);

            // The host stops processing for a moment (JUCE's VST3 wrapper resets the
            // plug-in then).
            if (random.nextInt (10) == 0)
                processor.reset();

            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    });

    std::thread keyboardThread ([&]
    {
        juce::Random random (3);

        while (! stop)
        {
            const int key = 55 + random.nextInt (12);
            processor.addUiMidi (random.nextBool() ? juce::MidiMessage::noteOn (1, key, (uint8_t) 90)
                                                   : juce::MidiMessage::noteOff (1, key));
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    std::thread controlsThread ([&]
    {
        juce::Random random (4);

        while (! stop)
        {
            processor.player.strumDelayMs = random.nextInt (151);
            processor.player.strumHumanize = random.nextDouble();
            processor.player.velocityLevel = (uint8_t) (1 + random.nextInt (127));
            processor.player.velocityHumanize = (uint8_t) random.nextInt (71);
            processor.player.setStrumDirection (random.nextInt (4));

            if (auto bank = processor.getCurrentBank())
            {
                for (auto& chord : bank->chords)
                {
                    chord.transpose = (int8_t) (random.nextInt (25) - 12);
                    chord.favorited = random.nextBool();
                }
            }

            (void) processor.player.lastTrigger.load();
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    // The message thread selects banks and delivers what the others posted, for two
    // seconds and at least until the audio thread has played 100 blocks.
    juce::Random random (5);
    const auto end = juce::Time::getMillisecondCounter() + 2000;

    while (juce::Time::getMillisecondCounter() < end || blocks.load() <= 100)
    {
        if (random.nextBool())
            processor.selectHistoryBank ((uint64_t) random.nextInt (6));
        else
            processor.selectPackBank ((uint16_t) random.nextInt (4), (uint64_t) random.nextInt (7));

        pumpMessages (1);
    }

    stop = true;
    audioThread.join();
    hostStateThread.join();
    keyboardThread.join();
    controlsThread.join();

    EXPECT_GT (blocks.load(), 100);
    EXPECT_EQ (audioAllocations.load(), 0u);

    // Every key let go: whatever the last bank was, nothing stays sounding.
    juce::MidiBuffer releaseAll;

    for (int key = 0; key < 128; ++key)
        releaseAll.addEvent (juce::MidiMessage::noteOff (1, key), 0);

    processor.processBlock (audio, releaseAll);
    receiver.take (releaseAll);

    for (int i = 0; i < 200; ++i)
    {
        hostMidi.clear();
        processor.processBlock (audio, hostMidi);
        receiver.take (hostMidi);
    }

    EXPECT_TRUE (receiver.isSilent()) << "left sounding: " << receiver.describeSounding().joinIntoString (", ");
    pumpPostedMessages();
}
