#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// The MIDI the processor writes in a block, built in storage reserved up front and handed
// over in the host's own buffer without allocating or freeing on the audio thread.
//
// A host's buffer may hold far less than a busy block writes: JUCE's VST3 wrapper reserves
// 2 KB. So the first time a block hands MIDI to a buffer whose storage is not known to be
// large, the buffer trades storage with a spare reserved like ours. The host keeps the
// large storage from then on; its small one waits in the spare until the host prepares
// the plug-in again, and is freed there, off the audio thread.
class HostMidiOutput
{
public:
    explicit HostMidiOutput (int reservedBytes);

    // Any thread but the audio thread, while the host is not processing (prepareToPlay):
    // reserves a new spare when the last one went to the host.
    void prepare();

    //==== audio thread ===================================================================
    // Starts a block: forgets what was handed over, keeps what had to wait.
    void beginBlock() noexcept;

    // Where the block's messages are written, in time order (MidiAppend).
    juce::MidiBuffer& messages() noexcept { return built; }
    bool isEmpty() const noexcept         { return built.isEmpty(); }

    // Makes the host's buffer hold exactly the messages written: its own MIDI is dropped.
    void replace (juce::MidiBuffer& host) noexcept;

    // Puts the messages written, all at sample 0, in front of the host's own MIDI. When
    // both would not fit in the reserved storage (a huge SysEx passing through), the host's
    // buffer is left as it came and the messages wait for the next block.
    void prepend (juce::MidiBuffer& host) noexcept;

private:
    // Whether the host's buffer now has storage of the reserved size.
    bool giveLargeStorage (juce::MidiBuffer& host) noexcept;

    const int reserved;
    juce::MidiBuffer built, spare;
    std::atomic<bool> spareReady { true };

    // The storage the host's buffer took from us; only compared, never read through.
    const void* givenStorage = nullptr;
    bool handedOver = true;

    JUCE_DECLARE_NON_COPYABLE (HostMidiOutput)
};
