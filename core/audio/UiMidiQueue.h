#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

// Note messages played on the on-screen keyboard, handed from the message thread to
// the audio thread without locking or allocating on the audio side.
//
// The queue has a fixed size, and a host that stops calling the audio callback lets it
// fill up. It never loses the note-off of a note it let in: it keeps one place free for
// the note-off of every note held (a note whose note-on went in and whose note-off has
// not), and turns away everything else, note-ons first of all, once only those places
// are left.
class UiMidiQueue
{
public:
    static constexpr int capacity = 1024;

    // Places kept for the note-offs of held notes: one for each note number.
    static constexpr int reservedForNoteOffs = 128;

    // Any thread but the audio thread. Returns false when the message was turned away.
    bool push (const juce::MidiMessage& message)
    {
        const int size = message.getRawDataSize();

        if (size <= 0 || size > 3)
            return false;

        const auto* bytes = message.getRawData();
        const juce::SpinLock::ScopedLockType sl (producerLock);

        if (size == 3 && message.isNoteOff (true))
        {
            const auto note = (size_t) message.getNoteNumber();

            if (held[note] != 0)
            {
                // There is always room for it.
                const bool written = write (bytes, size);
                jassert (written);
                held[note] = 0;
                return written;
            }
        }

        if (fifo.getFreeSpace() <= reservedForNoteOffs)
            return false;

        const bool written = write (bytes, size);

        if (written && size == 3 && message.isNoteOn (false))
            held[(size_t) message.getNoteNumber()] = (uint8_t) message.getChannel();

        return written;
    }

    // Any thread but the audio thread: a note-off (velocity 0) for every note held.
    void releaseAll()
    {
        const juce::SpinLock::ScopedLockType sl (producerLock);

        for (int note = 0; note < 128; ++note)
        {
            if (const auto channel = held[(size_t) note]; channel != 0)
            {
                const uint8_t noteOff[] { (uint8_t) (0x80 | (channel - 1)), (uint8_t) note, 0 };
                write (noteOff, 3);
                held[(size_t) note] = 0;
            }
        }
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

    // Under producerLock.
    bool write (const uint8_t* bytes, int size)
    {
        const auto scope = fifo.write (1);

        if (scope.blockSize1 + scope.blockSize2 == 0)
            return false;

        auto& slot = items[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        slot.size = (uint8_t) size;
        std::copy (bytes, bytes + size, slot.bytes);
        return true;
    }

    juce::SpinLock producerLock;
    juce::AbstractFifo fifo { capacity };
    std::array<Slot, (size_t) capacity> items {};

    // Producer side: per note number, the channel (1 to 16) of the note-on that holds
    // it, or 0.
    std::array<uint8_t, 128> held {};
};
