#pragma once

#include "PopupComponent.h"

#include <array>

// Example prompts for a new session, opened from the prompt page's "Need inspiration?".
// The examples stay in English; "Got it!" closes the popup.
class NewChordInspirationComponent : public PopupComponent
{
public:
    static constexpr int popupWidth = 500;
    static constexpr int popupHeight = 620;

    NewChordInspirationComponent();
    ~NewChordInspirationComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label title;
    std::array<juce::TextEditor, 9> examples;
    juce::TextButton gotItButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewChordInspirationComponent)
};
