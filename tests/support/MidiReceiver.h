#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <set>
#include <utility>

namespace testing_support
{

// What an instrument behind the plug-in would hold down: a note sounds from its note-on
// until a note-off of the same note and channel, or All Notes Off or All Sound Off on
// its channel. An instrument may ignore those two (MIDI 1.0 lets one in Omni mode ignore
// All Notes Off): then only a note-off ends a note.
class MidiReceiver
{
public:
    enum class AllNotesOff { obeyed, ignored };

    explicit MidiReceiver (AllNotesOff allNotesOff = AllNotesOff::obeyed) : controllers (allNotesOff) {}

    void take (const juce::MidiBuffer& midi);

    bool isSilent() const { return sounding.empty(); }
    bool isSounding (int channel, int note) const { return sounding.count ({ channel, note }) > 0; }

    // "60 ch1" for each note sounding, lowest channel and note first.
    juce::StringArray describeSounding() const;

private:
    AllNotesOff controllers;
    std::set<std::pair<int, int>> sounding;   // (channel, note)
};

} // namespace testing_support
