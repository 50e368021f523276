/*
 * Forwards on-screen key presses and releases to the processor as channel 1 MIDI, ignoring the
 * incoming channel and velocity.
 */
#include "Keyboard2Listener.h"
#include "core/PluginProcessor.h"

namespace
{
    constexpr int outputChannel = 1;
    constexpr uint8_t noteOnVelocity = 102;
}

Keyboard2Listener::Keyboard2Listener (VornorvelAudioProcessor& p)
    : processor (p)
{
}

Keyboard2Listener::~Keyboard2Listener()
{
    // Uses the processor, so it must outlive this listener.
    processor.releaseUiNotes();
}

void Keyboard2Listener::handleNoteOn (juce::MidiKeyboardState*, int, int midiNoteNumber, float)
{
    // The mask keeps the note within 0 to 127: 130 would become 2.
    processor.addUiMidi (juce::MidiMessage::noteOn (outputChannel, midiNoteNumber & 0x7f, noteOnVelocity));
}

void Keyboard2Listener::handleNoteOff (juce::MidiKeyboardState*, int, int midiNoteNumber, float)
{
    processor.addUiMidi (juce::MidiMessage::noteOff (outputChannel, midiNoteNumber & 0x7f, (uint8_t) 0));
}
