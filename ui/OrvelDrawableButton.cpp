/*
 * Stores the text's width, rounded up, whenever setTextAndMeasure sets it; plain setButtonText
 * leaves the stored width stale.
 */
#include "OrvelDrawableButton.h"

#include <cmath>

OrvelDrawableButton::OrvelDrawableButton()
    : juce::DrawableButton ({}, juce::DrawableButton::ImageFitted)
{
}

void OrvelDrawableButton::setTextAndMeasure (const juce::String& newText)
{
    setButtonText (newText);

    // Supplies a default label's font for measuring.
    const juce::Label defaultLabel;
    textWidth = (int) std::ceil (defaultLabel.getFont().getStringWidthFloat (newText));
}
