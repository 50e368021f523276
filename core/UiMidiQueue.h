#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// Note messages played on the on-screen keyboard, handed from the message thread to
// the audio thread without locking or allocating on the audio side.
class UiMidiQueue
{
public:
    static constexpr int capacity = 1024;

    // Any thread but the audio thread. Returns false when the queue is full.
    bool push (const juce::MidiMessage& message)
    {
        if (message.getRawDataSize() <= 0 || message.getRawDataSize() > 3)
            return false;

        const juce::SpinLock::ScopedLockType sl (producerLock);
        const auto scope = fifo.write (1);

        if (scope.blockSize1 + scope.blockSize2 == 0)
            return false;

        auto& slot = items[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        slot.size = (uint8_t) message.getRawDataSize();
        std::copy (message.getRawData(), message.getRawData() + slot.size, slot.bytes);
        return true;
    }

    // Audio thread: calls fn (const uint8_t* bytes, int size) for each waiting message.
    template <typename Fn>
    void drain (Fn&& fn) noexcept
    {
        const auto scope = fifo.read (fifo.getNumReady());
        scope.forEach ([&] (int index)
        {
            const auto& slot = items[(size_t) index];
            fn (slot.bytes, (int) slot.size);
        });
    }

    bool isEmpty() const noexcept { return fifo.getNumReady() == 0; }

private:
    struct Slot
    {
        uint8_t bytes[3] {};
        uint8_t size = 0;
    };

    juce::SpinLock producerLock;
    juce::AbstractFifo fifo { capacity };
    std::array<Slot, (size_t) capacity> items {};
};
