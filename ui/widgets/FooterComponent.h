#pragma once

#include "WebPageLink.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The black strip with the line "Powered by Vorn", where "Vorn" links to the maker's
// home page. Label and link read as one centred line.
class FooterComponent : public juce::Component
{
public:
    FooterComponent();

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label poweredByLabel;
    WebPageLink makerLink;
    juce::Font labelFont { 19.0f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FooterComponent)
};
