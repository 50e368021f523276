#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <set>
#include <utility>

namespace testing_support
{

// What an instrument behind the plug-in would hold down: a note sounds from its note-on
// until a note-off of the same note and channel, or All Notes Off or All Sound Off on
// its channel.
class MidiReceiver
{
public:
    void take (const juce::MidiBuffer& midi);

    bool isSilent() const { return sounding.empty(); }
    bool isSounding (int channel, int note) const { return sounding.count ({ channel, note }) > 0; }

    // "60 ch1" for each note sounding, lowest channel and note first.
    juce::StringArray describeSounding() const;

private:
    std::set<std::pair<int, int>> sounding;   // (channel, note)
};

} // namespace testing_support
