#pragma once

#include "PopupComponent.h"

#include <array>

// The examples of modify requests, opened from the modify area's "Need inspiration?".
// The title and the examples stay in English; "Got it!" closes the popup.
class ChordInspirationComponent : public PopupComponent
{
public:
    static constexpr int popupWidth = 500;
    static constexpr int popupHeight = 650;

    ChordInspirationComponent();
    ~ChordInspirationComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label title;
    std::array<juce::TextEditor, 8> examples;
    juce::TextButton gotItButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordInspirationComponent)
};
