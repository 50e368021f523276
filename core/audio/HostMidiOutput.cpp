#include "HostMidiOutput.h"

HostMidiOutput::HostMidiOutput (int reservedBytes)
    : reserved (reservedBytes)
{
    built.ensureSize ((size_t) reserved);
    spare.ensureSize ((size_t) reserved);
}

void HostMidiOutput::prepare()
{
    if (spareReady.load (std::memory_order_acquire))
        return;

    // The audio thread does not touch the spare again until it is marked ready.
    juce::MidiBuffer fresh;
    fresh.ensureSize ((size_t) reserved);
    spare.swapWith (fresh);
    spareReady.store (true, std::memory_order_release);

    // `fresh` now holds the host's old storage, freed here.
}

void HostMidiOutput::beginBlock() noexcept
{
    if (handedOver)
        built.clear();
}

bool HostMidiOutput::giveLargeStorage (juce::MidiBuffer& host) noexcept
{
    if (givenStorage != nullptr && host.data.data() == givenStorage)
        return true;

    if (! spareReady.load (std::memory_order_acquire))
        return false;

    // The host's storage and whatever it holds go to the spare; the host's buffer gets
    // the spare's empty, reserved storage.
    host.swapWith (spare);
    givenStorage = host.data.data();
    spareReady.store (false, std::memory_order_release);
    return true;
}

void HostMidiOutput::replace (juce::MidiBuffer& host) noexcept
{
    // A host that hands over buffers of its own every block, once the spare is gone,
    // gets a plain copy, which grows its buffer if it must.
    giveLargeStorage (host);
    host.data.clearQuick();
    host.data.addArray (built.data.begin(), built.data.size());
    handedOver = true;
}

void HostMidiOutput::prepend (juce::MidiBuffer& host) noexcept
{
    if (built.data.size() + host.data.size() > reserved)
    {
        handedOver = false;
        return;
    }

    const bool known = givenStorage != nullptr && host.data.data() == givenStorage;

    if (! known && giveLargeStorage (host))
    {
        // The host's own MIDI went to the spare with its old storage.
        host.data.addArray (built.data.begin(), built.data.size());
        host.data.addArray (spare.data.begin(), spare.data.size());
    }
    else
    {
        host.data.insertArray (0, built.data.begin(), built.data.size());
    }

    handedOver = true;
}
