/*
 * Finds a plug-in's view on an X screen by its picture and decides whether what it shows matches
 * an expected picture. The wait takes the area covered by large enough visible windows, grabs the
 * screen, searches that area for the best position on a sparse grid, then cuts the view out and
 * compares it pixel by pixel. The view's size and origin are kept in the object, and the size must
 * be set before the search because it filters the windows. The coarse search only picks a place;
 * the stricter comparison decides the match.
 */
#include "EditorHostUnderWine.h"
#include "host/HostEditorWindow.h"
#include "support/TestEnvironment.h"
#include "ui/support/DisplayErrors.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace testing_support
{

namespace
{
    // Where the top-level windows at least this large lie on the screen, together.
    juce::Rectangle<int> areaOfWindowsAtLeast (juce::Point<int> size)
    {
        auto* display = lookingDisplay();

        if (display == nullptr)
            return {};

        ::Window rootReturn = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        juce::Rectangle<int> area;

        if (XQueryTree (display, DefaultRootWindow (display), &rootReturn, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes a {};

                // A zero return skips a window that vanished after the tree was read. Parents are
                // the root here, so a.x and a.y are screen coordinates.
                if (XGetWindowAttributes (display, children[i], &a) != 0 && a.map_state == IsViewable
                     && a.width >= size.x && a.height >= size.y)
                {
                    const juce::Rectangle<int> bounds (a.x, a.y, a.width, a.height);
                    area = area.isEmpty() ? bounds : area.getUnion (bounds);
                }
            }

            XFree (children);
        }

        return area;
    }

    bool differs (juce::Colour a, juce::Colour b)
    {
        // Per channel and inclusive: a red difference of 24 still matches, 25 differs. Alpha is
        // ignored.
        constexpr int tolerance = 24;
        return std::abs (a.getRed() - b.getRed()) > tolerance || std::abs (a.getGreen() - b.getGreen()) > tolerance
               || std::abs (a.getBlue() - b.getBlue()) > tolerance;
    }
}

//==============================================================================
PictureDifference compare (const juce::Image& a, const juce::Image& b)
{
    // The default result, share 1 and worst tile 256, fails looksAlike, so an invalid or wrongly
    // sized picture never passes.
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return {};

    const auto w = a.getWidth(), h = a.getHeight();

    const auto pixelsOf = [&] (const juce::Image& image)
    {
        std::vector<juce::Colour> pixels ((size_t) (w * h));
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[(size_t) (y * w + x)] = data.getPixelColour (x, y);

        return pixels;
    };

    const auto pa = pixelsOf (a), pb = pixelsOf (b);

    // Whether pixel (x, y) of one has no near match around (x, y) in the other.
    const auto unmatched = [&] (const std::vector<juce::Colour>& one, const std::vector<juce::Colour>& other, int x, int y)
    {
        constexpr int tolerance = 48;
        const auto c = one[(size_t) (y * w + x)];

        for (int ny = juce::jmax (0, y - 1); ny <= juce::jmin (h - 1, y + 1); ++ny)
            for (int nx = juce::jmax (0, x - 1); nx <= juce::jmin (w - 1, x + 1); ++nx)
            {
                const auto o = other[(size_t) (ny * w + nx)];

                if (std::abs (c.getRed() - o.getRed()) <= tolerance && std::abs (c.getGreen() - o.getGreen()) <= tolerance
                     && std::abs (c.getBlue() - o.getBlue()) <= tolerance)
                    return false;
            }

        return true;
    };

    constexpr int tile = 16;
    // Rounded up so partial tiles at the right and bottom edges count: 830 x 733 gives 52 x 46
    // tiles, and pixel (829, 732) falls in the last one, 45 * 52 + 51 = 2391.
    std::vector<int> tiles ((size_t) (((w + tile - 1) / tile) * ((h + tile - 1) / tile)));
    int count = 0;

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (unmatched (pa, pb, x, y) || unmatched (pb, pa, x, y))
            {
                ++count;
                ++tiles[(size_t) ((y / tile) * ((w + tile - 1) / tile) + x / tile)];
            }

    return { (double) count / ((double) w * (double) h), *std::max_element (tiles.begin(), tiles.end()) };
}

bool looksAlike (const juce::Image& a, const juce::Image& b)
{
    const auto difference = compare (a, b);
    // The share alone would let one wrong glyph through in a large picture (0.2 % of 830 x 733 is
    // 1216 pixels); the tile limit catches differences packed into one spot.
    return difference.share <= 0.002 && difference.worstTile <= 40;
}

juce::Point<int> bestPlace (const juce::Image& part, const juce::Image& whole, juce::Rectangle<int> area)
{
    constexpr int step = 9;
    const juce::Image::BitmapData pp (part, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pw (whole, juce::Image::BitmapData::readOnly);

    juce::Point<int> best;
    auto bestScore = std::numeric_limits<int>::max();
    area = area.getIntersection (whole.getBounds());

    for (int oy = area.getY(); oy + part.getHeight() <= area.getBottom(); ++oy)
    {
        for (int ox = area.getX(); ox + part.getWidth() <= area.getRight(); ++ox)
        {
            int score = 0;

            // A position is dropped at the next sampled row once it can no longer beat the best.
            // Ties keep the first position found, topmost then leftmost.
            for (int y = 0; y < part.getHeight() && score < bestScore; y += step)
                for (int x = 0; x < part.getWidth(); x += step)
                    score += differs (pp.getPixelColour (x, y), pw.getPixelColour (ox + x, oy + y)) ? 1 : 0;

            if (score < bestScore)
            {
                bestScore = score;
                best = { ox, oy };
            }
        }
    }

    // Stays (0, 0) when part does not fit inside the clipped area, since no position is tried.
    return best;
}

//==============================================================================
EditorHostUnderWine::EditorHostUnderWine (WinePrefix& prefix, const juce::File& editorHost, const juce::File& bundle)
{
    process = prefix.start (editorHost, { WinePrefix::windowsPath (bundle) });
}

juce::Image EditorHostUnderWine::waitForView (const juce::Image& expected)
{
    viewSize = { expected.getWidth(), expected.getHeight() };
    juce::Image last;

    // The outcome of the wait is not reported, so callers must check the returned picture with
    // looksAlike themselves.
    pumpUntil ([&]
    {
        const auto windows = areaOfWindowsAtLeast (viewSize);

        if (windows.isEmpty())
            return false;

        const auto screen = grabScreen();
        viewOrigin = bestPlace (expected, screen, windows);
        // The clipped image shares the pixels of the whole screen grab; the copy keeps just the
        // view.
        last = screen.getClippedImage ({ viewOrigin.x, viewOrigin.y, viewSize.x, viewSize.y }).createCopy();
        return looksAlike (last, expected);
    });

    return last;
}

} // namespace testing_support
