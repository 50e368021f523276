#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class VornorvelAudioProcessor;

// Hands the keys played on the on-screen input keyboard to the processor: each note-on
// and note-off of the keyboard's state becomes a note message on channel 1 at sample 0
// that the audio thread takes at its next block. Message thread.
class Keyboard2Listener : public juce::MidiKeyboardState::Listener
{
public:
    explicit Keyboard2Listener (VornorvelAudioProcessor& processor);

    // Hands over the note-off of every key it played that is still held, so that no
    // note outlives the keyboard.
    ~Keyboard2Listener() override;

    // Note-on of the note with velocity 102; the channel and velocity given are ignored.
    // A note-on that the processor turns away lets the key go again in the keyboard's
    // state.
    void handleNoteOn (juce::MidiKeyboardState* source, int midiChannel, int midiNoteNumber, float velocity) override;

    // Note-off of the note with velocity 0.
    void handleNoteOff (juce::MidiKeyboardState* source, int midiChannel, int midiNoteNumber, float velocity) override;

private:
    VornorvelAudioProcessor& processor;

    // The key being let go because its note-on was turned away, while that happens.
    int turnedAwayNote = -1;

    JUCE_DECLARE_NON_COPYABLE (Keyboard2Listener)
};
