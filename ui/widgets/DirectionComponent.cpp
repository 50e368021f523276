/*
 * A click advances the stored index, reports it through onChange and asks for a repaint; painting
 * turns the index into a frame colour and an icon. Both go through getShownIndex, so an index
 * beyond the list behaves as 0 in either path.
 */
#include "DirectionComponent.h"
#include "VornOrvelResources.h"

namespace
{
namespace FILE_LOCAL
{
    const juce::Colour background (0xff1a1a1a);
    const juce::Colour unlitFrame (0xff9f9f9f);
    const juce::Colour litFrame (0xfff9cc04);

    constexpr float cornerSize = 4.0f;
    constexpr float iconMargin = 6.0f;
}
}

// The raw pointers in icons can be taken here because the drawables are declared before it in the
// class and so are built first; they remain the owners.
DirectionComponent::DirectionComponent()
    : randomIcon (juce::Drawable::createFromImageData (VornOrvelResources::directionrandom_svg, VornOrvelResources::directionrandom_svgSize)),
      upIcon (juce::Drawable::createFromImageData (VornOrvelResources::directionup_svg, VornOrvelResources::directionup_svgSize)),
      downIcon (juce::Drawable::createFromImageData (VornOrvelResources::directiondown_svg, VornOrvelResources::directiondown_svgSize)),
      alternatingIcon (juce::Drawable::createFromImageData (VornOrvelResources::directionalternating_svg, VornOrvelResources::directionalternating_svgSize)),
      icons { randomIcon.get(), upIcon.get(), downIcon.get(), alternatingIcon.get() }
{
}

DirectionComponent::~DirectionComponent() = default;

size_t DirectionComponent::getShownIndex() const noexcept
{
    return selectedIndex < icons.size() ? selectedIndex : 0;
}

// Steps 0, 1, 2, 3 and back to 0: (3 + 1) % 4 is 0, while a stored 9 counts as 0 and becomes 1.
void DirectionComponent::mouseUp (const juce::MouseEvent&)
{
    // From a value out of range, as from the random state it shows.
    selectedIndex = (getShownIndex() + 1) % icons.size();

    if (onChange)
        onChange ((int) selectedIndex);

    repaint();
}

void DirectionComponent::paint (juce::Graphics& g)
{
    // The half-pixel inset keeps the one-pixel outline on whole pixels: at width 30 the frame runs
    // from 0.5 to 29.5 and its stroke covers 0 to 30.
    const auto frame = juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0));
    const auto shown = getShownIndex();

    {
        // The rounded clip ends with this block; left in place, it would cut off the outer half of
        // the outline.
        juce::Graphics::ScopedSaveState state (g);
        juce::Path clip;
        clip.addRoundedRectangle (frame, FILE_LOCAL::cornerSize);
        g.reduceClipRegion (clip);
        g.fillAll (FILE_LOCAL::background);
    }

    g.setColour (shown == 0 ? FILE_LOCAL::unlitFrame : FILE_LOCAL::litFrame);
    g.drawRoundedRectangle (frame, FILE_LOCAL::cornerSize, 1.0f);

    if (auto* icon = icons[shown])
        icon->drawWithin (g, frame.reduced (FILE_LOCAL::iconMargin), juce::RectanglePlacement::centred, 1.0f);
}
