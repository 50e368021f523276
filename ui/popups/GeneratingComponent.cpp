/*
 * Draws a slate panel with one centred message that fills it up to a margin.
 */
#include "GeneratingComponent.h"
#include "ui/look/PanelLook.h"

GeneratingComponent::GeneratingComponent()
{
    messageLabel.setText (TRANS ("Generating new chords..."), juce::dontSendNotification);
    messageLabel.setFont (juce::Font (22.0f));
    messageLabel.setColour (juce::Label::textColourId, juce::Colour (0xfff9cc04));
    messageLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (messageLabel);
}

GeneratingComponent::~GeneratingComponent() = default;

void GeneratingComponent::paint (juce::Graphics& g)
{
    paintPanel (g, PanelLook::slate, getWidth(), getHeight());
}

void GeneratingComponent::resized()
{
    // At 450 by 210 the margins leave a label of 390 by 170; jmax stops at zero when the popup is
    // smaller than its margins.
    messageLabel.setBounds (30, 20, juce::jmax (getWidth() - 60, 0), juce::jmax (getHeight() - 40, 0));
    messageLabel.setJustificationType (juce::Justification::centred);
}
