/*
 * Measures the text in the label's current font, so set the font before calling setTextAndMeasure.
 */
#include "OrvelLabel.h"

#include <cmath>

OrvelLabel::OrvelLabel()
    : juce::Label ({}, {})
{
}

void OrvelLabel::setTextAndMeasure (const juce::String& text)
{
    setText (text, juce::dontSendNotification);
    textWidth = (int) std::ceil (getFont().getStringWidthFloat (text));
}
