#pragma once

#include "ui/support/Palette.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

// What each page of the plug-in's window shows where the others do not, judged on a
// picture of the whole window (830 x 733) as the display shows it.
namespace testing_support
{
    inline const juce::Colour windowFill (0xff1a1a1a);

    inline bool near (const juce::Image& image, int x, int y, juce::Colour expected)
    {
        const auto c = image.getPixelAt (x, y);
        return std::abs (c.getRed() - expected.getRed()) <= 4 && std::abs (c.getGreen() - expected.getGreen()) <= 4
               && std::abs (c.getBlue() - expected.getBlue()) <= 4;
    }

    inline bool showsLogin (const juce::Image& i)  { return near (i, 5, 5, windowFill) && near (i, 400, 100, black) && near (i, 100, 680, windowFill); }
    inline bool showsPrompt (const juce::Image& i) { return near (i, 5, 5, windowFill) && near (i, 400, 300, black) && near (i, 100, 680, windowFill); }
    inline bool showsMain (const juce::Image& i)   { return near (i, 5, 5, black) && near (i, 400, 661, blue); }

    // Places in the window of the English sign-in form.
    inline const juce::Rectangle<int> emailField { 205, 333, 420, 30 };
    inline const juce::Rectangle<int> passwordField { 205, 413, 420, 30 };
    inline const juce::Point<int> loginButton { 415, 563 };

    // Light pixels (text) inside an area of a picture.
    inline int textPixels (const juce::Image& picture, juce::Rectangle<int> area)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += picture.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;

        return count;
    }
}
