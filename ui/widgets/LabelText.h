#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// How the pages give a label its text, and measure the text as the label draws it.
namespace LabelText
{
    inline void setUp (juce::Label& label, const juce::String& text, float fontHeight)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (juce::Font (fontHeight));
    }

    inline void setUp (juce::Label& label, const juce::String& text, float fontHeight, juce::Colour colour)
    {
        setUp (label, text, fontHeight);
        label.setColour (juce::Label::textColourId, colour);
    }

    // As above, the text centred in the label (the popups' lines).
    inline void setUpCentred (juce::Label& label, const juce::String& text, float fontHeight, juce::Colour colour)
    {
        setUp (label, text, fontHeight, colour);
        label.setJustificationType (juce::Justification::centred);
    }

    // The width of a text on one line in a font, in whole pixels.
    inline int widthOf (const juce::Font& font, const juce::String& text)
    {
        return (int) std::ceil (font.getStringWidthFloat (text));
    }

    // The width of the label's text on one line, in whole pixels.
    inline int widthOf (const juce::Label& label)
    {
        return widthOf (label.getFont(), label.getText());
    }

    // The width the label leaves its text, inside its border.
    inline int roomOf (const juce::Label& label)
    {
        return label.getWidth() - label.getBorderSize().getLeftAndRight();
    }

    // A label squeezes a line that is too long down to this share of its width before it
    // cuts it off.
    inline float squeezeOf (const juce::Label& label)
    {
        const auto own = label.getMinimumHorizontalScale();
        return own > 0.0f ? own : juce::Font::getDefaultMinimumHorizontalScaleFactor();
    }
}
