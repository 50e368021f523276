#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace orvel
{

// A button that shows an embedded picture (PNG or SVG) covering its whole area with
// rounded corners, outlined while the pointer is over it or while its component
// property "active" is true (the selected tab). Clicks are the framework's: a press
// released outside the button does not click it.
class ImageButton : public juce::DrawableButton
{
public:
    ImageButton (const juce::String& name, const void* imageData, size_t imageDataSize);
    ~ImageButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void resized() override;

    // Draws the picture and the outline in place of the framework's button drawing
    // (the framework's paint, which calls it, keeps the button's click flash working).
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The picture, or nullptr when its data could not be read (the button then shows
    // only its outline and still takes clicks).
    std::unique_ptr<juce::Drawable> image;
    bool hovered = false;

private:
    void fitImage();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageButton)
};

} // namespace orvel
