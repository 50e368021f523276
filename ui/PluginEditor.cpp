/*
 * Opens the window at a fixed size and fills all of it with one opaque colour.
 */
#include "PluginEditor.h"
#include "core/PluginProcessor.h"

VornorvelAudioProcessorEditor::VornorvelAudioProcessorEditor (VornorvelAudioProcessor& p)
    : juce::AudioProcessorEditor (p)
{
    setSize (830, 733);
}

void VornorvelAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff16161d));
}
