#include "OrvelLabel.h"
#include "ui/look/CustomLookAndFeel.h"

#include <cmath>

OrvelLabel::OrvelLabel()
    : juce::Label ({}, {})
{
    // Widths are measured in the window's typeface, which the look-and-feel installs.
    CustomLookAndFeel::getInstance();
}

void OrvelLabel::setTextAndMeasure (const juce::String& text)
{
    setText (text, juce::dontSendNotification);
    textWidth = (int) std::ceil (getFont().getStringWidthFloat (text));
}
