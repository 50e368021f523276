/*
 * Plays the host's part for a processor: prepares it once, then feeds it blocks of 480 samples, 10
 * ms at 48 kHz. Every call goes through block(), so the receiver sees all the output in order.
 */
#include "ProcessorDriver.h"
#include "support/HostedPlugin.h"

namespace testing_support
{

ProcessorDriver::ProcessorDriver (VornorvelAudioProcessor& p)
    : processor (p)
{
    processor.setRateAndBufferSizeDetails (48000.0, 480);
    processor.prepareToPlay (48000.0, 480);
    midi.ensureSize (64 * 1024);
}

juce::StringArray ProcessorDriver::block (std::initializer_list<juce::MidiMessage> hostMessages)
{
    midi.clear();

    // Host messages all sit at the first sample of the block.
    for (const auto& m : hostMessages)
        midi.addEvent (m, 0);

    // One buffer serves both ways: host messages go in, and what the processor leaves there is its
    // output.
    processor.processBlock (audio, midi);
    receiver.take (midi);
    return describeMidi (midi);
}

juce::StringArray ProcessorDriver::press (int key)
{
    auto out = block ({ juce::MidiMessage::noteOn (1, key, (uint8_t) 100) });
    processor.player.deliverAnnouncements();
    return out;
}

juce::StringArray ProcessorDriver::release (int key)
{
    auto out = block ({ juce::MidiMessage::noteOff (1, key, (uint8_t) 0) });
    processor.player.deliverAnnouncements();
    return out;
}

juce::StringArray ProcessorDriver::playOut (int maxBlocks)
{
    juce::StringArray played;

    for (int i = 0; i < maxBlocks; ++i)
    {
        const auto out = block();

        // A silent block alone does not end the loop, as queued events may still be due after a
        // gap.
        if (out.isEmpty() && processor.player.getNumQueuedEvents() == 0)
            break;

        played.addArray (out);
    }

    processor.player.deliverAnnouncements();
    return played;
}

} // namespace testing_support
