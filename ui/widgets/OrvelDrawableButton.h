#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An icon button drawn entirely by the look-and-feel (text and an icon chosen by its
// component ID and properties; it holds no images of its own), which remembers how wide
// its text is.
class OrvelDrawableButton : public juce::DrawableButton
{
public:
    OrvelDrawableButton();

    // Sets the button text and measures it in the framework's default label font.
    void setTextAndMeasure (const juce::String& text);

    // The width of the text last set through setTextAndMeasure, rounded up; 0 until then.
    int textWidth = 0;
};
