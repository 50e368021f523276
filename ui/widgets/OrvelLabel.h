#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A label that remembers how wide its text is, so that layouts can size it from its
// content.
class OrvelLabel : public juce::Label
{
public:
    OrvelLabel();

    // Sets the text without a change notification and measures it in the label's font
    // as it is now: set the font first.
    void setTextAndMeasure (const juce::String& text);

    // The width of the text last set through setTextAndMeasure, rounded up; 0 until then.
    int textWidth = 0;
};
