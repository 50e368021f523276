/*
 * Draws a yellow notice with a message and a close button. The button and the timer both end in
 * close(), which stops the timer, calls onClose and removes the notice from its parent. The object
 * itself stays alive, so it can be added and timed again.
 */
#include "ToastWindow.h"
#include "ui/look/CustomLookAndFeel.h"

ToastWindow::ToastWindow()
    : closeToastButton (TRANS ("Close"), juce::DrawableButton::ImageFitted)
{
    // No images and no text: the look-and-feel draws the black cross from the ID.
    closeToastButton.setButtonText ({});
    closeToastButton.setComponentID ("closeButtonToast");
    closeToastButton.setLookAndFeel (CustomLookAndFeel::getInstance());
    closeToastButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeToastButton.onClick = [this] { close(); };
    addAndMakeVisible (closeToastButton);

    messageLabel.setText (TRANS ("Chords generated!"), juce::dontSendNotification);
    messageLabel.setFont (juce::Font (19.0f));
    messageLabel.setColour (juce::Label::textColourId, juce::Colour (0xff000000));
    addAndMakeVisible (messageLabel);
}

ToastWindow::~ToastWindow()
{
    stopTimer();
    closeToastButton.setLookAndFeel (nullptr);
}

void ToastWindow::close()
{
    // A JUCE timer repeats until it is stopped, so without this the notice would close again at
    // every interval.
    stopTimer();

    if (onClose)
        onClose();

    // The parent is looked up after onClose, which may already have removed the notice; onClose
    // must leave this object alive.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

void ToastWindow::timerCallback()
{
    close();
}

void ToastWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xfff9cc04));
    g.setColour (juce::Colour (0xff000000));
    g.drawRect (getLocalBounds(), 1);
}

void ToastWindow::resized()
{
    closeToastButton.setBounds (260, 3, 90, 34);
    messageLabel.setBounds ((getWidth() - 150) / 2, (getHeight() - 25) / 2, 150, 25);
}
