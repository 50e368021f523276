#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text button that remembers how wide its text is, so that layouts can size it from
// its content.
class OrvelTextButton : public juce::TextButton
{
public:
    OrvelTextButton();

    // Sets the button text and measures it in a 19-pixel font, whatever font the
    // look-and-feel later draws it in.
    void setTextAndMeasure (const juce::String& text);

    // The width of the text last set through setTextAndMeasure, rounded up; 0 until then.
    int textWidth = 0;
};
