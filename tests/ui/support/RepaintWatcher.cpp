#include "RepaintWatcher.h"
#include "Layout.h"
#include "Pixels.h"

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

juce::Image RepaintWatcher::picture()
{
    if (! recorder->notPainted.isEmpty())
    {
        juce::Graphics g (image);
        g.reduceClipRegion (recorder->notPainted);
        g.fillAll (windowBackground);
        component.paintEntireComponent (g, false);
        recorder->notPainted.clear();
    }

    return image.createCopy();
}

::testing::AssertionResult sameAsPaintedWhole (RepaintWatcher& watcher)
{
    const auto shown = watcher.picture();
    const auto whole = renderComponent (watcher.component);
    juce::Rectangle<int> differing;
    int count = 0;

    for (int y = 0; y < whole.getHeight(); ++y)
    {
        for (int x = 0; x < whole.getWidth(); ++x)
        {
            if (shown.getPixelAt (x, y) != whole.getPixelAt (x, y))
            {
                differing = count++ == 0 ? juce::Rectangle<int> (x, y, 1, 1)
                                         : differing.getUnion ({ x, y, 1, 1 });
            }
        }
    }

    if (count == 0)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << count << " pixels left as they were, within " << describe (differing);
}

} // namespace testing_support
