#pragma once

#include "OrvelTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The blue strip "Have a different idea? Start a new session instead." with the button
// that leads to the prompt page.
class StartSessionComponent : public juce::Component
{
public:
    StartSessionComponent();
    ~StartSessionComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label promptLabel;
    OrvelTextButton startButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StartSessionComponent)
};
