#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"
#include "core/audio/UiMidiQueue.h"
#include "support/HostedPlugin.h"
#include "support/MidiReceiver.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

using namespace testing_support;

namespace
{
    juce::StringArray drained (UiMidiQueue& queue)
    {
        juce::MidiBuffer buffer;
        queue.drain ([&buffer] (const uint8_t* bytes, int size) { buffer.addEvent (bytes, size, 0); });
        return describeMidi (buffer);
    }

    // The notes a receiver of the drained messages would still hold.
    std::set<int> stillHeld (const juce::MidiBuffer& stream)
    {
        std::set<int> held;

        for (const auto m : stream)
        {
            const auto message = m.getMessage();

            if (message.isNoteOn())
                held.insert (message.getNoteNumber());
            else if (message.isNoteOff())
                held.erase (message.getNoteNumber());
        }

        return held;
    }
}

TEST (UiMidiQueue, TheNoteOffOfEveryNoteThatWentInAlwaysFollows)
{
    // A keyboard played at random while the audio thread takes the messages never, now
    // and then, or often.
    for (const int drainEvery : { 0, 300, 5 })
    {
        SCOPED_TRACE (drainEvery);
        UiMidiQueue queue;
        juce::MidiBuffer stream;
        juce::Random random (drainEvery + 1);
        bool pressed[128] {}, wentIn[128] {};
        int refused = 0;

        const auto drain = [&]
        {
            queue.drain ([&stream] (const uint8_t* bytes, int size) { stream.addEvent (bytes, size, 0); });
        };

        for (int step = 0; step < 4000; ++step)
        {
            const int key = 40 + random.nextInt (40);

            if (! pressed[key])
            {
                pressed[key] = true;
                wentIn[key] = queue.push (juce::MidiMessage::noteOn (1, key, (uint8_t) 102));
                refused += wentIn[key] ? 0 : 1;
            }
            else
            {
                pressed[key] = false;
                const bool released = queue.push (juce::MidiMessage::noteOff (1, key, (uint8_t) 0));

                if (wentIn[key])
                {
                    EXPECT_TRUE (released) << "note-off of " << key << " at step " << step;
                }
            }

            if (drainEvery > 0 && step % drainEvery == 0)
                drain();
        }

        for (int key = 0; key < 128; ++key)
        {
            if (pressed[key])
            {
                EXPECT_TRUE (queue.push (juce::MidiMessage::noteOff (1, key, (uint8_t) 0)) || ! wentIn[key]);
            }
        }

        drain();
        EXPECT_TRUE (stillHeld (stream).empty());

        if (drainEvery == 0)
        {
            EXPECT_GT (refused, 0);   // the queue did fill up
        }
    }
}

TEST (UiMidiQueue, AKeyboardAndAnAudioThreadThatStallsNowAndThenLoseNoNoteOff)
{
    UiMidiQueue queue;
    std::atomic<bool> keyboardDone { false };
    std::atomic<int> lostNoteOffs { 0 }, refusedNoteOns { 0 };
    juce::MidiBuffer stream;   // audio thread only, until it is joined

    std::thread audio ([&]
    {
        for (int blocks = 0;; ++blocks)
        {
            const bool last = keyboardDone.load();
            queue.drain ([&stream] (const uint8_t* bytes, int size) { stream.addEvent (bytes, size, 0); });

            if (last)
                break;

            // Blocks of a millisecond, and now and then a host that stops for a while.
            std::this_thread::sleep_for (std::chrono::microseconds (blocks % 15 == 0 ? 20000 : 1000));
        }
    });

    std::thread keyboard ([&]
    {
        juce::Random random (12);
        bool pressed[128] {}, wentIn[128] {};
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::milliseconds (300);
        const auto hung = start + std::chrono::milliseconds (testing_support::hangTimeoutMs);

        // For 300 ms, and on until a stall of the audio thread has filled the queue at
        // least once.
        for (auto now = start; now < end || (refusedNoteOns.load() == 0 && now < hung); now = std::chrono::steady_clock::now())
        {
            for (int i = 0; i < 50; ++i)
            {
                const int key = 30 + random.nextInt (60);
                pressed[key] = ! pressed[key];

                if (pressed[key])
                {
                    wentIn[key] = queue.push (juce::MidiMessage::noteOn (1, key, (uint8_t) 102));
                    refusedNoteOns += wentIn[key] ? 0 : 1;
                }
                else if (! queue.push (juce::MidiMessage::noteOff (1, key, (uint8_t) 0)) && wentIn[key])
                {
                    ++lostNoteOffs;
                }
            }

            std::this_thread::sleep_for (std::chrono::microseconds (50));
        }

        for (int key = 0; key < 128; ++key)
            if (pressed[key] && ! queue.push (juce::MidiMessage::noteOff (1, key, (uint8_t) 0)) && wentIn[key])
                ++lostNoteOffs;

        keyboardDone = true;
    });

    keyboard.join();
    audio.join();

    EXPECT_EQ (lostNoteOffs.load(), 0);
    EXPECT_TRUE (stillHeld (stream).empty());
    EXPECT_GT (refusedNoteOns.load(), 0);   // the stalls did fill it
}

TEST (UiMidiQueue, OnlyNoteOffsOfHeldNotesTakeTheLastPlaces)
{
    UiMidiQueue queue;

    for (int note = 0; note < 100; ++note)
        ASSERT_TRUE (queue.push (juce::MidiMessage::noteOn (1, note, (uint8_t) 102)));

    // Played and let go until note-ons are turned away.
    int pairs = 0;

    while (queue.push (juce::MidiMessage::noteOn (1, 120, (uint8_t) 102)))
    {
        ASSERT_TRUE (queue.push (juce::MidiMessage::noteOff (1, 120, (uint8_t) 0)));
        ++pairs;
    }

    EXPECT_GT (pairs, 300);
    EXPECT_FALSE (queue.push (juce::MidiMessage::noteOn (1, 121, (uint8_t) 102)));
    EXPECT_FALSE (queue.push (juce::MidiMessage::noteOff (1, 121, (uint8_t) 0)));      // not held
    EXPECT_FALSE (queue.push (juce::MidiMessage::controllerEvent (1, 64, 127)));
    EXPECT_FALSE (queue.push (juce::MidiMessage::noteOn (1, 5, (uint8_t) 102)));       // held already

    for (int note = 0; note < 100; ++note)
        EXPECT_TRUE (queue.push (juce::MidiMessage::noteOn (1, note, (uint8_t) 0))) << note;   // a note-on of velocity 0 releases too

    const auto messages = drained (queue);
    EXPECT_EQ (messages.size(), 100 + 2 * pairs + 100);
    EXPECT_EQ (messages[messages.size() - 1], "on 99 v0 ch1 @0");

    // Emptied, it takes everything again.
    EXPECT_TRUE (queue.push (juce::MidiMessage::noteOn (1, 121, (uint8_t) 102)));
}

TEST (UiMidiQueue, ReleaseAllLetsGoOfEveryHeldNoteOnItsChannel)
{
    UiMidiQueue queue;
    queue.push (juce::MidiMessage::noteOn (1, 60, (uint8_t) 102));
    queue.push (juce::MidiMessage::noteOn (3, 61, (uint8_t) 102));
    queue.push (juce::MidiMessage::noteOn (1, 62, (uint8_t) 102));
    queue.push (juce::MidiMessage::noteOff (1, 62, (uint8_t) 0));
    queue.releaseAll();
    queue.releaseAll();

    EXPECT_EQ (drained (queue), (juce::StringArray { "on 60 v102 ch1 @0", "on 61 v102 ch3 @0", "on 62 v102 ch1 @0",
                                                     "off 62 v0 ch1 @0", "off 60 v0 ch1 @0", "off 61 v0 ch3 @0" }));
}

TEST (ProcessorOnScreenNotes, AHostThatStopsProcessingLosesNoNoteOff)
{
    const auto text = settingsWithHistoryAndPacks();
    writeSettingsFile (juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})), text);
    OrvelApp::getInstance().settingsFromJson (juce::JSON::parse (text));

    VornorvelAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 480);
    processor.prepareToPlay (48000.0, 480);
    processor.player.strumDelayMs = 0;
    processor.selectHistoryBank (0);   // C major on key 60

    juce::AudioBuffer<float> audio (2, 480);
    juce::MidiBuffer midi;
    MidiReceiver receiver;

    const auto block = [&]
    {
        midi.clear();
        processor.processBlock (audio, midi);
        receiver.take (midi);
    };

    block();

    // The host stops calling the audio callback while the user keeps playing a key,
    // many more times than the hand-off holds.
    for (int i = 0; i < 800; ++i)
    {
        processor.addUiMidi (juce::MidiMessage::noteOn (1, 60, (uint8_t) 102));
        processor.addUiMidi (juce::MidiMessage::noteOff (1, 60, (uint8_t) 0));
    }

    for (int i = 0; i < 3; ++i)
        block();

    EXPECT_TRUE (receiver.isSilent()) << receiver.describeSounding().joinIntoString (", ");
    EXPECT_FALSE (processor.player.isKeyDown (60));
}
