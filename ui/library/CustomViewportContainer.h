#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvel
{

// The black rounded panel with a scrolling view inside, 10 pixels in from its edges.
class CustomViewportContainer : public juce::Component
{
public:
    CustomViewportContainer();
    ~CustomViewportContainer() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Moves the view to (0, y), as far as the content reaches; nothing without content.
    void scrollTo (int y);

    juce::Viewport viewport;

    // Whether the panel has its grey outline.
    bool drawBorder = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomViewportContainer)
};

} // namespace orvel
