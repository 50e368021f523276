/*
 * Clears each block it is given and leaves the MIDI alone: the processor offers one output, mono
 * or stereo, hands hosts an editor built on itself, and stores no state.
 */
#include "PluginProcessor.h"
#include "ui/PluginEditor.h"

VornorvelAudioProcessor::VornorvelAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

VornorvelAudioProcessor::~VornorvelAudioProcessor() = default;

bool VornorvelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

void VornorvelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
}

juce::AudioProcessorEditor* VornorvelAudioProcessor::createEditor()
{
    // Ownership passes to the caller; the editor is given a reference to this processor, which
    // must outlive it.
    return new VornorvelAudioProcessorEditor (*this);
}

void VornorvelAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void VornorvelAudioProcessor::setStateInformation (const void*, int) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VornorvelAudioProcessor();
}
