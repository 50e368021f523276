#include "Keyboard2Listener.h"
#include "core/audio/PluginProcessor.h"

namespace
{
namespace FILE_LOCAL
{
    constexpr int outputChannel = 1;
    constexpr uint8_t noteOnVelocity = 102;
}
}

Keyboard2Listener::Keyboard2Listener (VornorvelAudioProcessor& p)
    : processor (p)
{
}

Keyboard2Listener::~Keyboard2Listener()
{
    processor.releaseUiNotes();
}

void Keyboard2Listener::handleNoteOn (juce::MidiKeyboardState* source, int midiChannel, int midiNoteNumber, float)
{
    // A note-on the processor cannot take (its hand-off is full while the host does not
    // process) would leave the key drawn as held, with nothing sounding: the key is let
    // go again at once, so that the keyboard shows only what reached the processor.
    if (processor.addUiMidi (juce::MidiMessage::noteOn (FILE_LOCAL::outputChannel, midiNoteNumber & 0x7f, FILE_LOCAL::noteOnVelocity))
        || source == nullptr)
        return;

    // That key's note-off has nothing to end: it is not handed over.
    const juce::ScopedValueSetter<int> lettingGo (turnedAwayNote, midiNoteNumber);
    source->noteOff (midiChannel, midiNoteNumber, 0.0f);
}

void Keyboard2Listener::handleNoteOff (juce::MidiKeyboardState*, int, int midiNoteNumber, float)
{
    if (midiNoteNumber == turnedAwayNote)
        return;

    processor.addUiMidi (juce::MidiMessage::noteOff (FILE_LOCAL::outputChannel, midiNoteNumber & 0x7f, (uint8_t) 0));
}
