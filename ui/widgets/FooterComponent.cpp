#include "FooterComponent.h"
#include "LabelText.h"
#include "WebPages.h"

namespace
{
namespace FILE_LOCAL
{
    constexpr const char* makerName = "Vorn";
}
}

FooterComponent::FooterComponent()
{
    poweredByLabel.setFont (labelFont);
    addAndMakeVisible (poweredByLabel);
    poweredByLabel.setText (TRANS ("Powered by "), juce::dontSendNotification);
    poweredByLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    // The label drops the text's trailing space before it places it: placed from the
    // left of its box, the text keeps that space before the link.
    poweredByLabel.setJustificationType (juce::Justification::centredLeft);

    makerLink.setURL (WebPages::sitePage());
    makerLink.setColour (juce::HyperlinkButton::textColourId, juce::Colours::white);
    makerLink.setButtonText (FILE_LOCAL::makerName);
    addAndMakeVisible (makerLink);
}

void FooterComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void FooterComponent::resized()
{
    const auto font = poweredByLabel.getFont();
    const auto labelTextWidth = LabelText::widthOf (font, poweredByLabel.getText());
    const auto nameWidth = LabelText::widthOf (font, FILE_LOCAL::makerName);
    const auto x = (getWidth() - (labelTextWidth + nameWidth)) / 2;

    // The label's text goes in the box (x, 0, labelTextWidth, H): the label gets its own
    // border around that, so that it draws the text at full width instead of squeezing it.
    // The link starts 7 before the end of the text box, inside its trailing space.
    const auto border = poweredByLabel.getBorderSize();
    poweredByLabel.setBounds (x - border.getLeft(), 0, labelTextWidth + border.getLeftAndRight(), getHeight());
    makerLink.setBounds (x + labelTextWidth - 7, 3, nameWidth + 9, 24);
}
