/*
 * Sets the button's text and stores its width in a font of size 19, rounded up.
 */
#include "OrvelTextButton.h"

#include <cmath>

OrvelTextButton::OrvelTextButton()
    : juce::TextButton (juce::String())
{
}

void OrvelTextButton::setTextAndMeasure (const juce::String& newText)
{
    setButtonText (newText);
    textWidth = (int) std::ceil (juce::Font (19.0f).getStringWidthFloat (newText));
}
