/*
 * Declares a bare editor that adds only its own painting to the framework's; the processor is
 * merely forward-declared, as a reference needs no definition.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VornorvelAudioProcessor;

// The plug-in window, 830 by 733 pixels.
class VornorvelAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit VornorvelAudioProcessorEditor (VornorvelAudioProcessor&);

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornorvelAudioProcessorEditor)
};
