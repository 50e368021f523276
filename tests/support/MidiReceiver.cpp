/*
 * Replays MIDI buffers into a set of (channel, note) pairs that is kept between calls, so a note
 * may start in one buffer and end in a later one.
 */
#include "MidiReceiver.h"

namespace testing_support
{

void MidiReceiver::take (const juce::MidiBuffer& midi)
{
    for (const auto metadata : midi)
    {
        const auto m = metadata.getMessage();

        if (m.isNoteOn())
        {
            sounding.insert ({ m.getChannel(), m.getNoteNumber() });
        }
        else if (m.isNoteOff())
        {
            // JUCE's isNoteOff() also accepts a note-on of velocity 0, so that ends the note too.
            sounding.erase ({ m.getChannel(), m.getNoteNumber() });
        }
        else if ((m.isAllNotesOff() || m.isAllSoundOff()) && controllers == AllNotesOff::obeyed)
        {
            for (auto i = sounding.begin(); i != sounding.end();)
                i = i->first == m.getChannel() ? sounding.erase (i) : std::next (i);
        }
    }
}

juce::StringArray MidiReceiver::describeSounding() const
{
    juce::StringArray out;

    for (const auto& [channel, note] : sounding)
        out.add (juce::String (note) + " ch" + juce::String (channel));

    return out;
}

} // namespace testing_support
