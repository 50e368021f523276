/*
 * Draws text onto software images and compares images pixel by pixel. hasInk() turns a pixel's
 * alpha into a yes or no, and the counting, the bounds and locate() rest on it, while samePixels()
 * compares exact colours. locate() tries the shifts within the limit and keeps the one that loses
 * the least ink.
 */
#include "TextPictures.h"

namespace testing_support
{
    namespace
    {
        // A pixel counts as ink when it is at least half covered.
        constexpr juce::uint8 inkThreshold = 128;
    }

    juce::Image makeCanvas (int width, int height)
    {
        return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    juce::Image drawLine (const juce::Font& font, const juce::String& text, int x, int baseline, int width, int height)
    {
        auto image = makeCanvas (width, height);
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        g.setFont (font);
        g.drawSingleLineText (text, x, baseline);
        return image;
    }

    bool hasInk (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getAlpha() >= inkThreshold;
    }

    int countInk (const juce::Image& image)
    {
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += hasInk (image, x, y) ? 1 : 0;

        return count;
    }

    juce::Rectangle<int> inkBounds (const juce::Image& image)
    {
        juce::Rectangle<int> bounds;

        // The first inked pixel starts a 1 by 1 rectangle and later ones widen it: ink at (3, 5)
        // and (7, 6) gives x 3, y 5, width 5, height 2.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (hasInk (image, x, y))
                    bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                              : bounds.getUnion ({ x, y, 1, 1 });

        return bounds;
    }

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    Placement locate (const juce::Image& part, const juce::Image& whole, int maxShift)
    {
        std::vector<juce::Point<int>> ink;

        for (int y = 0; y < part.getHeight(); ++y)
            for (int x = 0; x < part.getWidth(); ++x)
                if (hasInk (part, x, y))
                    ink.push_back ({ x, y });

        Placement best;

        // With no ink to place, the default stands: no shift and a missed share of 1.0.
        if (ink.empty())
            return best;

        // Ink of `whole` as a flat table, read many times over.
        const auto w = whole.getWidth(), h = whole.getHeight();
        std::vector<bool> wholeInk ((size_t) (w * h));

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                wholeInk[(size_t) (y * w + x)] = hasInk (whole, x, y);

        // One more than can be missed, so the first shift tried is taken even when it misses
        // everything.
        size_t fewestMissed = ink.size() + 1;

        for (int dy = -maxShift; dy <= maxShift; ++dy)
        {
            for (int dx = -maxShift; dx <= maxShift; ++dx)
            {
                size_t missed = 0;

                for (auto p : ink)
                {
                    const auto x = p.x + dx, y = p.y + dy;

                    // The range checks come first, as an x outside the row would index another row
                    // or leave the table. A shift that has missed as many as the best cannot win,
                    // so its count stops there.
                    if (x < 0 || y < 0 || x >= w || y >= h || ! wholeInk[(size_t) (y * w + x)])
                        if (++missed >= fewestMissed)
                            break;
                }

                // Ties keep the earlier shift, the one with the lower dy, then the lower dx. With
                // 200 inked pixels and 10 missed, the share is 0.05.
                if (missed < fewestMissed)
                {
                    fewestMissed = missed;
                    best = { dx, dy, (double) missed / (double) ink.size() };
                }
            }
        }

        return best;
    }
}
