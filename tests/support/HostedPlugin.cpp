#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace testing_support
{

juce::String HostedPlugin::getBundlePath()
{
   #ifdef VORNORVEL_VST3_BUNDLE
    return VORNORVEL_VST3_BUNDLE;
   #else
    return {};
   #endif
}

juce::PluginDescription HostedPlugin::describe()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, getBundlePath());

    if (types.isEmpty())
        return {};

    return *types[0];
}

HostedPlugin::HostedPlugin (double sampleRate, int blockSize)
    : rate (sampleRate), block (blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, getBundlePath());

    if (types.isEmpty())
    {
        ADD_FAILURE() << "no plug-in found in " << getBundlePath();
        return;
    }

    juce::String error;
    instance = format.createInstanceFromDescription (*types[0], rate, block, error);

    if (instance == nullptr)
    {
        ADD_FAILURE() << "could not create the plug-in: " << error;
        return;
    }

    instance->enableAllBuses();
    instance->prepareToPlay (rate, block);
}

HostedPlugin::~HostedPlugin()
{
    if (instance != nullptr)
        instance->releaseResources();

    instance.reset();
}

juce::MidiBuffer HostedPlugin::processBlock (const juce::MidiBuffer& input)
{
    return processBlock (input, block);
}

juce::MidiBuffer HostedPlugin::processBlock (const juce::MidiBuffer& input, int numSamples)
{
    if (numSamples != block)
    {
        block = numSamples;
        instance->releaseResources();
        instance->prepareToPlay (rate, block);
    }

    const int channels = juce::jmax (1, instance->getTotalNumOutputChannels());
    audio.setSize (channels, numSamples);

    // Fill with noise so that a plug-in that leaves the buffer alone is caught.
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < numSamples; ++i)
            audio.setSample (c, i, 0.25f);

    juce::MidiBuffer midi (input);
    instance->processBlock (audio, midi);
    return midi;
}

bool HostedPlugin::lastAudioWasSilent() const
{
    for (int c = 0; c < audio.getNumChannels(); ++c)
        if (audio.getMagnitude (c, 0, audio.getNumSamples()) != 0.0f)
            return false;

    return true;
}

juce::MidiBuffer midiAt0 (std::initializer_list<juce::MidiMessage> messages)
{
    juce::MidiBuffer buffer;

    for (const auto& m : messages)
        buffer.addEvent (m, 0);

    return buffer;
}

juce::StringArray describeMidi (const juce::MidiBuffer& buffer)
{
    juce::StringArray out;

    for (const auto metadata : buffer)
    {
        const auto m = metadata.getMessage();
        juce::String text;

        if (m.isNoteOn (true))
            text << "on " << m.getNoteNumber() << " v" << (int) m.getVelocity();
        else if (m.isNoteOff (false))
            text << "off " << m.getNoteNumber() << " v" << (int) m.getVelocity();
        else if (m.isController())
            text << "cc " << m.getControllerNumber() << " " << m.getControllerValue();
        else
            text << m.getDescription();

        text << " ch" << m.getChannel() << " @" << metadata.samplePosition;
        out.add (text);
    }

    return out;
}

} // namespace testing_support
