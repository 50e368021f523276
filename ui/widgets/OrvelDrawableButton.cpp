#include "OrvelDrawableButton.h"
#include "ui/look/CustomLookAndFeel.h"

#include <cmath>

OrvelDrawableButton::OrvelDrawableButton()
    : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
{
    // Widths are measured in the window's typeface, which the look-and-feel installs.
    CustomLookAndFeel::getInstance();
}

void OrvelDrawableButton::setTextAndMeasure (const juce::String& newText)
{
    setButtonText (newText);

    const juce::Label defaultLabel;
    textWidth = (int) std::ceil (defaultLabel.getFont().getStringWidthFloat (newText));
}
