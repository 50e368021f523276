#pragma once

#include "core/audio/PluginProcessor.h"
#include "ui/VornorvelAudioProcessorEditor.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace testing_support
{

// Settings for the plug-in window, built on librarySettings() (support/LibrarySettings.h):
// its history, packs and playing settings.
//  signedInWithHistory:    signed in as "ann" with the token "tok-main", 12 credits
//  signedInWithoutHistory: the same account before its first session
//  signedOut:              no token, the history kept
juce::var signedInWithHistory();
juce::var signedInWithoutHistory();
juce::var signedOut();

// The settings with the UI language now in force as the stored one, so that a processor
// built on them keeps it (it switches to the stored language when it is built).
juce::var inLanguageInForce (juce::var settings);

// A plug-in instance on the process-wide application object with its window, as the
// host shows it: the editor is the only child, at 830 x 733. The editor goes first.
class PluginWindow : public juce::Component
{
public:
    PluginWindow();
    ~PluginWindow() override;

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    std::unique_ptr<VornorvelAudioProcessor> processor;
    std::unique_ptr<VornorvelAudioProcessorEditor> editor;
};

} // namespace testing_support
