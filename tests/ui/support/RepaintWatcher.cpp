#include "RepaintWatcher.h"
#include "Layout.h"
#include "Pixels.h"

#include <iterator>
#include <utility>

namespace testing_support
{

// The framework asks a component's cached image about every area to be repainted before
// it passes the area on towards the window; this one takes note and passes it on.
struct RepaintWatcher::Recorder : juce::CachedComponentImage
{
    explicit Recorder (juce::Component& c) : component (c) {}

    void paint (juce::Graphics& g) override { component.paintEntireComponent (g, false); }
    bool invalidateAll() override { return invalidate (component.getLocalBounds()); }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        asked.push_back (area);
        notPainted.add (area);
        return true;
    }

    void releaseResources() override {}

    juce::Component& component;
    std::vector<juce::Rectangle<int>> asked;
    juce::RectangleList<int> notPainted;
};

RepaintWatcher::RepaintWatcher (juce::Component& c)
    : component (c),
      recorder (new Recorder (c)),
      image (renderComponent (c))
{
    component.setCachedComponentImage (recorder);

    // Setting it repaints the component whole, which the picture already is.
    recorder->asked.clear();
    recorder->notPainted.clear();
}

RepaintWatcher::~RepaintWatcher()
{
    component.setCachedComponentImage (nullptr);
}

std::vector<juce::Rectangle<int>> RepaintWatcher::takeAreas()
{
    return std::exchange (recorder->asked, {});
}

RepaintWatcher::Frame RepaintWatcher::paintFrame()
{
    Frame frame;
    auto region = std::exchange (recorder->notPainted, {});
    region.clipTo (component.getLocalBounds());

    {
        juce::Graphics g (image);
        g.reduceClipRegion (region);
        g.fillAll (windowBackground);
        component.paintEntireComponent (g, false);
    }

    frame.picture = image.createCopy();

    if (region.isEmpty())
        return frame;

    // The frame's image begins at the top-left corner of its areas, or further up and
    // left where other areas of the window are repainted with them: by another amount
    // each frame, so the component lies elsewhere in the image each time.
    const juce::Point<int> othersAboveAndLeft[] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 35, 414 }, { 203, 7 }, { 3, 0 } };
    const auto bounds = region.getBounds();
    const auto corner = bounds.getPosition() - othersAboveAndLeft[(size_t) frames++ % std::size (othersAboveAndLeft)];

    frame.origin = -corner;
    frame.areas = region;
    frame.areas.offsetAll (-corner.x, -corner.y);

    // Painted as the peer paints, each area cleared first; and whole, in an image that
    // reaches past the component's right and bottom edges.
    const auto paint = [this] (juce::Image& into, const juce::RectangleList<int>& clip, juce::Point<int> origin)
    {
        for (const auto& area : clip)
            into.clear (area);

        const auto context = component.getLookAndFeel().createGraphicsContext (into, origin, clip);
        juce::Graphics g (*context);
        g.fillAll (windowBackground);
        component.paintEntireComponent (g, false);
    };

    frame.asPeer = juce::Image (juce::Image::ARGB, bounds.getRight() - corner.x, bounds.getBottom() - corner.y, false);
    paint (frame.asPeer, frame.areas, frame.origin);

    frame.wholeAsPeer = juce::Image (juce::Image::ARGB, component.getWidth() - corner.x, component.getHeight() - corner.y, false);
    paint (frame.wholeAsPeer, juce::RectangleList<int> (frame.wholeAsPeer.getBounds()), frame.origin);

    return frame;
}

namespace
{
    // Where two images differ within an area.
    ::testing::AssertionResult samePixels (const juce::Image& shown, const juce::Image& whole, const juce::RectangleList<int>& areas)
    {
        juce::Rectangle<int> differing;
        int count = 0;

        for (const auto& area : areas)
        {
            for (int y = area.getY(); y < area.getBottom(); ++y)
            {
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    if (shown.getPixelAt (x, y) != whole.getPixelAt (x, y))
                    {
                        differing = count++ == 0 ? juce::Rectangle<int> (x, y, 1, 1)
                                                 : differing.getUnion ({ x, y, 1, 1 });
                    }
                }
            }
        }

        if (count == 0)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << count << " pixels within " << describe (differing);
    }
}

::testing::AssertionResult sameAsPaintedWhole (RepaintWatcher& watcher)
{
    const auto frame = watcher.paintFrame();
    const auto whole = renderComponent (watcher.component);

    if (auto same = samePixels (frame.picture, whole, juce::RectangleList<int> (whole.getBounds())); ! same)
        return same << " left as they were";

    if (auto same = samePixels (frame.asPeer, frame.wholeAsPeer, frame.areas); ! same)
        return same << " of the frame painted as the window's peer paints it, at origin " << frame.origin.toString()
                    << ", unlike the component painted whole there";

    return ::testing::AssertionSuccess();
}

} // namespace testing_support
