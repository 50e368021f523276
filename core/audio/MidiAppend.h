#pragma once

#include <juce_audio_basics/juce_audio_basics.h>


// juce::MidiBuffer::addEvent searches for its place from the start of the buffer, which
// makes filling a buffer quadratic. The processor writes its messages in time order, so it
// appends them at the end directly, in the buffer's own layout (time, size, bytes).
namespace MidiAppend
{
    // Appends a message; samplePosition must not be before the last message's.
    inline void inOrder (juce::MidiBuffer& buffer, const uint8_t* bytes, int size, int samplePosition) noexcept
    {
        if (size <= 0 || size > 0xffff)
            return;

        uint8_t header[sizeof (int32_t) + sizeof (uint16_t)];
        juce::writeUnaligned<int32_t> (header, samplePosition);
        juce::writeUnaligned<uint16_t> (header + sizeof (int32_t), (uint16_t) size);

        buffer.data.addArray (static_cast<const uint8_t*> (header), (int) sizeof (header));
        buffer.data.addArray (bytes, size);
    }
}
