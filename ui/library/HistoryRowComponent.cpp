#include "HistoryRowComponent.h"
#include "ui/look/CustomLookAndFeel.h"
#include "VornOrvelResources.h"

#include <cmath>

namespace
{
namespace FILE_LOCAL
{
    const juce::Colour promptBackground (0xff3f3f3f);
    const juce::Colour replyBackground (0xff1a1a1a);
    const juce::Colour promptText (0xfff9cc04);
    const juce::Colour replyText (0xffffffff);

    constexpr float rowFontHeight = 19.0f;
    constexpr int promptRowHeight = 40;
    constexpr int iconSpace = 45;
}
}

HistoryRowComponent::HistoryRowComponent (const juce::String& text, std::function<void()> clicked, bool response, int width)
    : isResponse (response),
      onClick (std::move (clicked))
{
    // Reply rows are measured in the window's typeface, which the look-and-feel installs.
    CustomLookAndFeel::getInstance();

    textLabel.setFont (juce::Font (FILE_LOCAL::rowFontHeight));
    textLabel.setText (text, juce::dontSendNotification);
    textLabel.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (textLabel);

    if (isResponse)
    {
        icon = juce::ImageCache::getFromMemory (VornOrvelResources::iconorvel_png, VornOrvelResources::iconorvel_pngSize);
        iconView.setImage (icon, juce::RectanglePlacement::centred);
        addAndMakeVisible (iconView);

        textLabel.setColour (juce::Label::textColourId, FILE_LOCAL::replyText);
        backgroundColour = FILE_LOCAL::replyBackground;
        measureFor (width);
    }
    else
    {
        textLabel.setColour (juce::Label::textColourId, FILE_LOCAL::promptText);
        backgroundColour = FILE_LOCAL::promptBackground;
        rowHeight = FILE_LOCAL::promptRowHeight;
    }

    addMouseListener (this, true);
}

HistoryRowComponent::~HistoryRowComponent()
{
    removeMouseListener (this);
}

int HistoryRowComponent::labelWidthFor (int rowWidth, bool response)
{
    const int a = juce::jmax (rowWidth - 20, 0);
    return response ? a - juce::jmin (a, FILE_LOCAL::iconSpace) : a;
}

int HistoryRowComponent::textWidthFor (int rowWidth) const
{
    const auto border = textLabel.getBorderSize();
    return juce::jmax (labelWidthFor (rowWidth, isResponse) - border.getLeftAndRight(), 0);
}

// The reply is measured as its label draws it: Graphics::drawFittedText fits a line that
// is somewhat too long by squeezing it (down to the label's minimum horizontal scale) and
// breaks a longer one into lines of its own choosing. The row is as high as those lines.
void HistoryRowComponent::measureFor (int width)
{
    if (! isResponse || width == measuredWidth)
        return;

    measuredWidth = width;

    const auto font = textLabel.getFont();
    const auto text = textLabel.getText();

    // Room for every line the text could take, so that the line breaking is the one the
    // label makes once the row is that high.
    const auto lineLimit = juce::jmax (1, text.length());
    const auto room = font.getHeight() * (float) (lineLimit + 1);

    juce::GlyphArrangement lines;
    lines.addFittedText (font, text, 0.0f, 0.0f, (float) textWidthFor (width), room,
                         juce::Justification::topLeft, lineLimit, textLabel.getMinimumHorizontalScale());

    rowHeight = (int) lines.getBoundingBox (0, -1, true).getHeight() + 5;
}

void HistoryRowComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void HistoryRowComponent::resized()
{
    const int w = getWidth(), h = juce::jmax (getHeight(), 0);
    const int a = juce::jmax (w - 20, 0);

    if (! isResponse)
    {
        textLabel.setBounds (10, 0, a, h);
        return;
    }

    iconView.setBounds (16, 9, 25, 25);
    const int d = juce::jmin (a, FILE_LOCAL::iconSpace);
    textLabel.setBounds (d + 10, 0, a - d, h);
}

void HistoryRowComponent::mouseUp (const juce::MouseEvent& e)
{
    // A press on the text clicks the row, wherever the mouse is let go: the release goes
    // to the component that took the press.
    if (e.eventComponent == &textLabel && onClick)
        onClick();
}
