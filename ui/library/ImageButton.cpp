/*
 * Fits a decoded picture to the button whenever its size changes, then paints it through a rounded
 * clip, with an outline driven by the hover flag and a component property.
 */
#include "ImageButton.h"

namespace orvel
{

namespace
{
namespace FILE_LOCAL
{
    const juce::Colour outlineColour (0xffa9c1ff);
    constexpr float cornerSize = 12.0f;
    constexpr float outlineThickness = 5.0f;
}
}

ImageButton::ImageButton (const juce::String& name, const void* imageData, size_t imageDataSize)
    : juce::DrawableButton (name, juce::DrawableButton::ImageStretched),
      image (juce::Drawable::createFromImageData (imageData, imageDataSize))
{
    fitImage();
}

ImageButton::~ImageButton() = default;

void ImageButton::fitImage()
{
    // Covers the whole button, centred, keeping its proportions; paint cuts off the rest.
    if (image != nullptr)
        image->setTransformToFit (getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
}

void ImageButton::resized()
{
    juce::DrawableButton::resized();
    fitImage();
}

void ImageButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void ImageButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void ImageButton::paintButton (juce::Graphics& g, bool, bool)
{
    // A property that was never set reads as false, so a button is inactive by default.
    const bool active = getProperties()["active"];
    const auto bounds = getLocalBounds().toFloat();

    if (image != nullptr && ! bounds.isEmpty())
    {
        // The saved state ends with this block and takes the rounded clip with it, so the outline
        // below is not cut by it.
        juce::Graphics::ScopedSaveState state (g);
        juce::Path clip;
        clip.addRoundedRectangle (bounds, FILE_LOCAL::cornerSize);
        g.reduceClipRegion (clip);
        image->draw (g, 1.0f);
    }

    if (active || hovered)
    {
        g.setColour (FILE_LOCAL::outlineColour);
        // The stroke is centred on the button's edge, so 2.5 of its 5 pixels fall inside.
        g.drawRoundedRectangle (bounds, FILE_LOCAL::cornerSize, FILE_LOCAL::outlineThickness);
    }
}

} // namespace orvel
