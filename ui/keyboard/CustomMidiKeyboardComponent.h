#pragma once

#include "core/model/ChordBank.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <memory>
#include <optional>

class VornorvelAudioProcessor;

// A piano keyboard of the main page. The output keyboard lights the notes the chord
// player sounds; the input keyboard lights the trigger keys held, marks every key that
// triggers a chord of its bank and singles out the chord played last. Both follow the
// player's announcements. The input keyboard is played with the mouse or the computer
// keyboard through its key state, whose listener (Keyboard2Listener) hands the keys to
// the processor.
//
// A key this keyboard holds is let go when the mouse is dragged off the keys, when the
// bank changes and when the keyboard goes away, so no note is left hanging.
class CustomMidiKeyboardComponent : public juce::MidiKeyboardComponent
{
public:
    // isInput: follow the trigger keys (input keyboard) rather than the notes let out.
    CustomMidiKeyboardComponent (juce::MidiKeyboardState& state, Orientation orientation,
                                 VornorvelAudioProcessor& processor, bool isInput);
    ~CustomMidiKeyboardComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void colourChanged() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;
    bool keyStateChanged (bool isKeyDown) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void drawWhiteNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area,
                        bool isDown, bool isOver, juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area,
                        bool isDown, bool isOver, juce::Colour noteFillColour) override;

    // The bank whose chords are marked (may be empty). Another bank lets go of the keys
    // this keyboard holds.
    void setChordBank (std::shared_ptr<orvel::ChordBank> bank);

    // The octave label of a C key: "C0" for note 24, "-1" for note 12.
    static juce::String octaveLabel (int midiNoteNumber);

    bool chordMarkersHidden = false;
    bool mouseInputEnabled = true;

private:
    void keyAnnounced (uint8_t number, bool on);
    void readPlayerState();

    // Change what a key shows, repainting only the keys that change.
    void setKeyOn (int note, bool on);
    void setCurrentTriggerNote (std::optional<uint8_t> note);
    void repaintKey (int note);
    void repaintBlackKeysBeside (int note);
    void followMouse (const juce::MouseEvent&);
    void timerCallback() override;
    void releaseKeysInUse();
    void drawKey (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area, bool isDown,
                  juce::Colour face, juce::Colour outline);
    void fillKeyShape (juce::Graphics&, juce::Rectangle<float> area, bool wholePixels);
    void drawChordMarker (juce::Graphics&, juce::Rectangle<float> area, bool current, bool favourite);
    void drawBackground (juce::Graphics&);
    void readColours();

    juce::MidiKeyboardState& keyState;
    // Where each key is, as laid out last; the pixels it touches; the pixels each octave's
    // keys touch; and where the white keys' faces hide the background (may be empty).
    std::array<juce::Rectangle<float>, 128> keyAreas {};
    std::array<juce::Rectangle<int>, 128> keyPixels {};
    std::array<juce::Rectangle<int>, 11> octavePixels {};
    juce::Rectangle<int> whiteFaces;

    // The keyboard's colours, as they were last set on it or its look.
    struct Colours
    {
        juce::Colour whiteNote, shadow, separatorLine, blackNote;
    };

    Colours colours;

    // The key under each mouse source at its last event, and the keys drawn held here.
    std::array<int, 32> notesUnderMouse;
    std::array<bool, 128> keysDrawnDown {};

    VornorvelAudioProcessor& processor;
    const bool isInput;
    std::shared_ptr<int> announcementsLostToken;

public:
    std::shared_ptr<int> playerToken;
    std::shared_ptr<orvel::ChordBank> chordBank;
    std::optional<uint8_t> currentTriggerNote;
    bool keyOn[128] {};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomMidiKeyboardComponent)
};
