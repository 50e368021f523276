#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace testing_support
{

// The built VST3 bundle, loaded through JUCE's VST3 hosting the way a DAW loads it,
// with helpers to drive blocks of MIDI through it.
class HostedPlugin
{
public:
    // Loads the plug-in from the bundle; fails the calling test if it cannot.
    explicit HostedPlugin (double sampleRate = 48000.0, int blockSize = 480);

    // The same with another build of the plug-in, e.g. the one aimed at the fake service.
    HostedPlugin (const juce::String& bundlePath, double sampleRate, int blockSize);
    ~HostedPlugin();

    static juce::String getBundlePath();
    static juce::PluginDescription describe();

    juce::AudioPluginInstance& get() { return *instance; }
    juce::AudioPluginInstance* operator->() { return instance.get(); }
    bool isLoaded() const { return instance != nullptr; }

    // Runs one block with the given MIDI and returns the MIDI the plug-in gave back.
    // The audio buffer of that block is kept for inspection.
    juce::MidiBuffer processBlock (const juce::MidiBuffer& input = {});

    // Runs a block at a given size (the instance is prepared for it first if needed).
    juce::MidiBuffer processBlock (const juce::MidiBuffer& input, int numSamples);

    // Runs one block on a buffer the caller keeps from block to block, as a host does; the
    // plug-in's MIDI replaces its contents.
    void processInPlace (juce::MidiBuffer& midi);

    // Blocks run from now on go through the host's bypass (JUCE's processBlockBypassed,
    // which sets the plug-in's VST3 bypass parameter) until it is turned off again.
    void setBypassed (bool shouldBypass) { bypassed = shouldBypass; }

    // Stops the plug-in as a host does when it stops processing (releaseResources) and
    // starts it again at the given rate and block size (prepareToPlay).
    void restart (double newSampleRate, int newBlockSize);

    // An address inside the loaded plug-in's own code, for counting its allocations
    // apart from the host's.
    const void* getModuleAddress() const;

    // The plug-in's own state as the host stores it (JUCE's VST3 wrapper appends a private
    // trailer of its own, which is left out here).
    juce::MemoryBlock getPluginState();

    // Hands the plug-in exactly these state bytes, as a host does when it opens a project.
    void setPluginState (const void* data, size_t size);

    const juce::AudioBuffer<float>& getLastAudio() const { return audio; }
    bool lastAudioWasSilent() const;

    double getSampleRate() const { return rate; }
    int getBlockSize() const { return block; }

private:
    void fillAudio (int numSamples);

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::AudioBuffer<float> audio;
    juce::String bundle;
    double rate;
    int block;
    bool bypassed = false;
};

// A MIDI buffer of messages all at sample 0.
juce::MidiBuffer midiAt0 (std::initializer_list<juce::MidiMessage> messages);

// The messages of a buffer in order, as short descriptions such as "on 60 v80 ch1".
juce::StringArray describeMidi (const juce::MidiBuffer& buffer);

} // namespace testing_support
