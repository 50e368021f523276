/*
 * Places a prompt on the left and a button on the right of a filled strip. A click sends
 * Route::newSession through the app's routeChanged event, so the strip needs no link to its owner.
 * The button must be measured before layout, because resized reads its text width.
 */
#include "StartSessionComponent.h"
#include "ui/look/CustomLookAndFeel.h"
#include "core/app/OrvelApp.h"

StartSessionComponent::StartSessionComponent()
{
    promptLabel.setText (TRANS ("Have a different idea? Start a new session instead."), juce::dontSendNotification);
    promptLabel.setFont (juce::Font (19.0f));
    promptLabel.setColour (juce::Label::textColourId, juce::Colour (0xff000000));
    addAndMakeVisible (promptLabel);

    startButton.setTextAndMeasure (TRANS ("Start new session"));
    startButton.onClick = [] { OrvelApp::getInstance().routeChanged.sendAsync (Route::newSession); };
    startButton.setLookAndFeel (CustomLookAndFeel::getInstance());
    startButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    startButton.setComponentID ("startSession");
    addAndMakeVisible (startButton);
}

StartSessionComponent::~StartSessionComponent()
{
    // The look-and-feel is a shared instance, so the button lets go of it before being destroyed.
    startButton.setLookAndFeel (nullptr);
}

void StartSessionComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffa9c1ff));
}

void StartSessionComponent::resized()
{
    const auto w = getWidth();
    promptLabel.setBounds (10, 0, juce::jmax (w - 20, 0), juce::jmax (juce::jmin (getHeight(), 40), 0));

    // A text 100 wide gives a button of 145; in a strip of 600 it starts at 438, leaving 17 on the
    // right.
    const auto b = startButton.textWidth + 45;
    startButton.setBounds (w - b - 17, 5, b, 30);
}
