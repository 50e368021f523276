#include "ChordLibraryRow.h"
#include "ui/look/CustomLookAndFeel.h"

namespace orvel
{

namespace
{
namespace FILE_LOCAL
{
    const juce::Colour hoverColour (0xfff9cc04);
    const juce::Colour lineColour (0xff555555);
    const juce::Colour textColour (0xffffffff);
}
}

ChordLibraryRow::ChordLibraryRow (const juce::String& title, std::function<void()> clicked)
    : onClick (std::move (clicked))
{
    // Its font is made in the window's typeface, which the look-and-feel installs.
    CustomLookAndFeel::getInstance();

    titleLabel.setFont (juce::Font (19.0f));
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, FILE_LOCAL::textColour);
    titleLabel.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (titleLabel);

    hoverWatcher.onEnter = [this]
    {
        hovered = true;
        titleLabel.setColour (juce::Label::textColourId, FILE_LOCAL::hoverColour);
        repaint();
    };

    hoverWatcher.onExit = [this]
    {
        hovered = false;
        titleLabel.setColour (juce::Label::textColourId, FILE_LOCAL::textColour);
        repaint();
    };

    addMouseListener (&hoverWatcher, true);

    // Releases over the title reach mouseUp below.
    addMouseListener (this, true);
}

ChordLibraryRow::~ChordLibraryRow()
{
    removeMouseListener (&hoverWatcher);
    removeMouseListener (this);
}

void ChordLibraryRow::mouseUp (const juce::MouseEvent& e)
{
    // The release goes to the component that took the press, wherever the mouse is then:
    // a press on the title clicks the row even when it is let go elsewhere.
    if (e.eventComponent == &titleLabel && onClick)
        onClick();
}

void ChordLibraryRow::paint (juce::Graphics& g)
{
    auto area = getLocalBounds();
    area.removeFromTop (5);

    if (area.getHeight() > 0)
    {
        g.setColour (hovered ? FILE_LOCAL::hoverColour : FILE_LOCAL::lineColour);
        g.fillRect (area.removeFromBottom (1));
    }
}

void ChordLibraryRow::resized()
{
    titleLabel.setBounds (getLocalBounds());
}

} // namespace orvel
