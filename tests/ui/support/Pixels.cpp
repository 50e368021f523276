/*
 * Draws components into images and measures the result by colour. Comparisons go through
 * colourDistance(), which looks at the worst channel, and a pixel counts as matching when its
 * distance is equal to the tolerance or below it. The area functions first cut the area to the
 * image, so a rectangle reaching outside is allowed, while pixelsMatch() reports a point outside
 * as an error.
 */
#include "Pixels.h"
#include <limits>

#include <cstdlib>

namespace testing_support
{

juce::Image renderComponent (juce::Component& component, juce::Colour background)
{
    // A component without a size still gets an image of one pixel, since an image needs a positive
    // width and height.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (background);
    // False keeps the component's own transparency in effect, so a half-transparent one shows the
    // background through.
    component.paintEntireComponent (g, false);
    return image;
}

// For example, ff1a1a1a against ff1a2a1c differs by 16 in green and 2 in blue, which gives 16, not
// the sum.
int colourDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs ((int) a.getAlpha() - (int) b.getAlpha()),
                       std::abs ((int) a.getRed()   - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue()  - (int) b.getBlue()));
}

juce::String describe (juce::Colour c)
{
    return c.toDisplayString (true).toLowerCase();
}

::testing::AssertionResult pixelsMatch (const juce::Image& image, const std::vector<PixelCheck>& table)
{
    juce::StringArray wrong;

    for (const auto& row : table)
    {
        if (! image.getBounds().contains (row.at))
        {
            // Noted and skipped, because there is no pixel to compare; the other rows are still
            // checked.
            wrong.add (row.what + ": (" + juce::String (row.at.x) + ", " + juce::String (row.at.y) + ") is outside the image");
            continue;
        }

        const auto actual = image.getPixelAt (row.at.x, row.at.y);

        if (colourDistance (actual, row.expected) > row.tolerance)
            wrong.add (row.what + " at (" + juce::String (row.at.x) + ", " + juce::String (row.at.y) + "): expected "
                       + describe (row.expected) + ", got " + describe (actual));
    }

    if (wrong.isEmpty())
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << wrong.joinIntoString ("\n").toStdString();
}

int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    int count = 0;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (colourDistance (image.getPixelAt (x, y), colour) <= tolerance)
                ++count;

    return count;
}

juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background, int tolerance)
{
    // The start values lie beyond any pixel, so the first ink pixel sets all four edges. If right
    // is still -1 after the loops, there was no ink.
    int left = std::numeric_limits<int>::max(), top = left, right = -1, bottom = -1;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            if (colourDistance (image.getPixelAt (x, y), background) > tolerance)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }
        }
    }

    if (right < 0)
        return {};

    // The edges are the outermost ink pixels themselves, hence the + 1: ink from x = 3 to x = 7 is
    // 5 wide.
    return { left, top, right - left + 1, bottom - top + 1 };
}

bool hasInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background, int tolerance)
{
    return ! inkBounds (image, area, background, tolerance).isEmpty();
}

int nearestColourDistance (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // One more than the largest possible channel difference of 255, so an area with no pixels
    // inside the image returns 256 and cannot pass for a match.
    int best = 256;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmin (best, colourDistance (image.getPixelAt (x, y), colour));

    return best;
}

} // namespace testing_support
