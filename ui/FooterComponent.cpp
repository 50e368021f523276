/*
 * Draws a black strip with a translated label and a link to the site page, centred together as one
 * line of text. Both widths are measured in the label's font at layout time, so changing the text
 * or font later needs another resized().
 */
#include "FooterComponent.h"
#include "WebPages.h"

#include <cmath>

namespace
{
    constexpr const char* makerName = "Vorn";

    int widthOf (const juce::Font& font, const juce::String& text)
    {
        // Rounds up so that a fraction is not cut off: 61.2 becomes 62.
        return (int) std::ceil (font.getStringWidthFloat (text));
    }
}

FooterComponent::FooterComponent()
{
    poweredByLabel.setFont (labelFont);
    addAndMakeVisible (poweredByLabel);
    // The trailing space belongs to the translation key, so translations must include it there.
    poweredByLabel.setText (TRANS ("Powered by "), juce::dontSendNotification);
    poweredByLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    poweredByLabel.setJustificationType (juce::Justification::centred);

    makerLink.setURL (WebPages::sitePage());
    makerLink.setColour (juce::HyperlinkButton::textColourId, juce::Colours::white);
    makerLink.setButtonText (makerName);
    addAndMakeVisible (makerLink);
}

void FooterComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void FooterComponent::resized()
{
    const auto font = poweredByLabel.getFont();
    const auto labelTextWidth = widthOf (font, poweredByLabel.getText());
    const auto nameWidth = widthOf (font, makerName);
    const auto x = (getWidth() - (labelTextWidth + nameWidth)) / 2;

    // The link starts 7 before the end of the label box, inside its trailing space.
    poweredByLabel.setBounds (x, 0, labelTextWidth, getHeight());
    // With a width of 400, a label of 90 and a name of 40, x is 135 and the link spans 218 to 267:
    // the extra 9 makes up for the 7 of overlap and leaves 2 spare.
    makerLink.setBounds (x + labelTextWidth - 7, 3, nameWidth + 9, 24);
}
