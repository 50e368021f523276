#pragma once

#include "core/audio/PluginProcessor.h"
#include "support/MidiReceiver.h"

#include <initializer_list>

namespace testing_support
{

// Drives a processor as a host does, at 48 kHz in blocks of 10 ms, on the test's thread:
//
//     ProcessorDriver host (processor);
//     host.press (60);                    // a block with the key's note-on from the host
//     auto played = host.block();         // "on 60 v90 ch1 @0", ...
//     host.release (60);
//
// press and release hand the player's announcements (trigger keys, notes) to their
// listeners at once, as its timer would.
class ProcessorDriver
{
public:
    explicit ProcessorDriver (VornorvelAudioProcessor& processor);

    // One block with the given host MIDI; returns the MIDI the processor gave back.
    juce::StringArray block (std::initializer_list<juce::MidiMessage> hostMessages = {});

    // A block with the key's note-on (or note-off), then the announcements.
    juce::StringArray press (int key);
    juce::StringArray release (int key);

    // The notes played over the next blocks, until a block gives nothing.
    juce::StringArray playOut (int maxBlocks = 50);

    VornorvelAudioProcessor& processor;
    // Ignores All Notes Off and All Sound Off: only note-offs end its notes.
    MidiReceiver receiver { MidiReceiver::AllNotesOff::ignored };

private:
    juce::AudioBuffer<float> audio { 2, 480 };
    juce::MidiBuffer midi;
};

} // namespace testing_support
