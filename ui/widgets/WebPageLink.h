#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A hyperlink drawn as the framework draws one (underlined, its font scaled to the
// link's height, centred, deeper while the mouse is over it), whose click opens its
// address through WebPages::openWebPage. A text too wide for the link at that size is
// drawn smaller until it fits, instead of being cut off.
class WebPageLink : public juce::HyperlinkButton
{
public:
    WebPageLink() = default;
    WebPageLink (const juce::String& linkText, const juce::URL& page);

    // Gives the link its text, the colour it is drawn in and the page it opens.
    void setUp (const juce::String& linkText, juce::Colour colour, const juce::URL& page);

    // The font the text is drawn in. The link's own font setting is not used.
    juce::Font getFontToDraw() const;

    // How wide the text is in the link's font at a height, before it is set smaller to fit.
    float getTextWidthAtHeight (int height) const;

protected:
    void clicked() override;
    void clicked (const juce::ModifierKeys&) override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
