/*
 * Both click overrides end in WebPages::openWebPage, so the link follows whatever opener is set
 * there. Painting measures the text at the link's current height and shrinks the font only when
 * the text is wider than the room.
 */
#include "WebPageLink.h"
#include "WebPages.h"

WebPageLink::WebPageLink (const juce::String& linkText, const juce::URL& page)
    : juce::HyperlinkButton (linkText, page)
{
}

void WebPageLink::setUp (const juce::String& linkText, juce::Colour colour, const juce::URL& page)
{
    setButtonText (linkText);
    setColour (juce::HyperlinkButton::textColourId, colour);
    setURL (page);
}

void WebPageLink::clicked()
{
    WebPages::openWebPage (getURL());
}

void WebPageLink::clicked (const juce::ModifierKeys&)
{
    clicked();
}

namespace
{
namespace FILE_LOCAL
{
    // The framework's link font: underlined, 0.7 of the link's height.
    juce::Font linkFontFor (int height)
    {
        return juce::Font ((float) height * 0.7f, juce::Font::underlined);
    }
}
}

float WebPageLink::getTextWidthAtHeight (int height) const
{
    return FILE_LOCAL::linkFontFor (height).getStringWidthFloat (getButtonText());
}

juce::Font WebPageLink::getFontToDraw() const
{
    const auto linkFont = FILE_LOCAL::linkFontFor (getHeight());
    // Leaves out the pixel on each side that paintButton takes off the text area.
    const auto room = (float) (getWidth() - 2);
    const auto width = linkFont.getStringWidthFloat (getButtonText());

    // Without room the full-size font is kept, as scaling would give a zero or negative height.
    if (width <= room || room <= 0.0f)
        return linkFont;

    // Text width grows in proportion to font height, so one division is enough: at height 20 the
    // font is 14, and a text 125 wide in a room of 100 gets 11.2.
    return linkFont.withHeight (linkFont.getHeight() * room / width);
}

void WebPageLink::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto colour = findColour (textColourId);

    // The stronger darkening needs the button both highlighted and down; a disabled link keeps its
    // colour at 40% opacity.
    if (isEnabled())
        g.setColour (highlighted ? colour.darker (down ? 1.3f : 0.4f) : colour);
    else
        g.setColour (colour.withMultipliedAlpha (0.4f));

    g.setFont (getFontToDraw());
    g.drawText (getButtonText(), getLocalBounds().reduced (1, 0),
                getJustificationType().getOnlyHorizontalFlags() | juce::Justification::verticallyCentred, true);
}
