#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's hyperlink opens its address itself; this one draws the same and opens
// it through WebPages::openWebPage.
class WebPageLink : public juce::HyperlinkButton
{
public:
    WebPageLink() = default;
    WebPageLink (const juce::String& linkText, const juce::URL& page);

protected:
    void clicked() override;
    void clicked (const juce::ModifierKeys&) override;
};
