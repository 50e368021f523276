#include "OrvelTextButton.h"
#include "ui/look/CustomLookAndFeel.h"

#include <cmath>

OrvelTextButton::OrvelTextButton()
    : juce::TextButton (juce::String())
{
    // Widths are measured in the window's typeface, which the look-and-feel installs.
    CustomLookAndFeel::getInstance();
}

void OrvelTextButton::setTextAndMeasure (const juce::String& newText)
{
    setButtonText (newText);
    textWidth = (int) std::ceil (juce::Font (19.0f).getStringWidthFloat (newText));
}
