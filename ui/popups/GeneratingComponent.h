#pragma once

#include "PopupComponent.h"

// The notice shown over the main page while a generate or modify request runs. It has
// no dismissing control of its own: the request's end takes it away.
class GeneratingComponent : public PopupComponent
{
public:
    static constexpr int popupWidth = 450;
    static constexpr int popupHeight = 210;

    GeneratingComponent();
    ~GeneratingComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label messageLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GeneratingComponent)
};
