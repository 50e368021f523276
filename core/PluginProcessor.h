/*
 * Declares the JUCE processor a host creates for each plug-in instance. Identity, MIDI and program
 * queries are answered inline with fixed values, while processing, state, bus layouts and the
 * editor are only declared here.
 */
#pragma once

#include "ChordPlayer.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in instance the host drives.
class VornorvelAudioProcessor : public juce::AudioProcessor
{
public:
    VornorvelAudioProcessor();
    ~VornorvelAudioProcessor() override;

    const juce::String getName() const override { return "VornOrvel"; }
    // Sample rate and block size are discarded, so processBlock cannot count on anything having
    // been prepared here.
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    // JUCE asks for at least one program because some hosts cope badly with zero; the program
    // methods below therefore do nothing.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void*, int) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    // Held by value, so it is built before the constructor body runs and destroyed after the
    // destructor body.
    ChordPlayer player;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornorvelAudioProcessor)
};
