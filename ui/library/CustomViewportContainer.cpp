/*
 * Paints a rounded panel behind a viewport whose content the owner sets directly, and passes
 * scroll requests on to that viewport.
 */
#include "CustomViewportContainer.h"

namespace orvel
{

namespace
{
namespace FILE_LOCAL
{
    constexpr float cornerSize = 12.0f;
    const juce::Colour fillColour (0xff000000);
    const juce::Colour borderColour (0xff555555);
}
}

CustomViewportContainer::CustomViewportContainer()
{
    addAndMakeVisible (viewport);
}

CustomViewportContainer::~CustomViewportContainer() = default;

void CustomViewportContainer::paint (juce::Graphics& g)
{
    // Half a pixel in on each side, so that the outline, centred on this edge, falls almost wholly
    // inside the component.
    const juce::Rectangle<float> panel (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0));

    {
        // The clip must end with this block, or it would cut off the outer half of the outline
        // drawn next.
        juce::Graphics::ScopedSaveState state (g);
        juce::Path clip;
        clip.addRoundedRectangle (panel, FILE_LOCAL::cornerSize);
        g.reduceClipRegion (clip);
        g.fillAll (FILE_LOCAL::fillColour);
    }

    if (drawBorder)
    {
        g.setColour (FILE_LOCAL::borderColour);
        g.drawRoundedRectangle (panel, FILE_LOCAL::cornerSize, 1.1f);
    }
}

void CustomViewportContainer::resized()
{
    viewport.setBounds (10, 10, juce::jmax (getWidth() - 20, 0), juce::jmax (getHeight() - 20, 0));
}

void CustomViewportContainer::scrollTo (int y)
{
    if (viewport.getViewedComponent() != nullptr)
        viewport.setViewPosition (0, y);
}

} // namespace orvel
