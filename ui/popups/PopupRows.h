#pragma once

#include <juce_graphics/juce_graphics.h>

// The stacking layout of the information popups: the title at the top, then each row
// below the one before it after a gap. Rows start at the title's left edge (the side
// margin) and are as wide as the title; half-width rows are centred.
class PopupRows
{
public:
    PopupRows (int popupWidth, int popupHeight, int sideMargin)
        : margin (sideMargin),
          width (juce::jmax (popupWidth - 2 * sideMargin, 0)),
          titleHeight (juce::jmin (juce::jmax (popupHeight - 60, 0), 30))
    {
    }

    // The title's bounds: (m, 30, w, min(max(H - 60, 0), 30)).
    juce::Rectangle<int> title()
    {
        return place ({ margin, 30, width, titleHeight });
    }

    // A row `gap` below the previous one, indented from the margin by `indent`.
    juce::Rectangle<int> row (int gap, int height, int indent = 0)
    {
        return place ({ margin + indent, bottom + gap, width, height });
    }

    // A half-width row, centred under the title.
    juce::Rectangle<int> halfRow (int gap, int height)
    {
        return place ({ margin + width / 4, bottom + gap, width / 2, height });
    }

private:
    juce::Rectangle<int> place (juce::Rectangle<int> r)
    {
        bottom = r.getBottom();
        return r;
    }

    const int margin;
    const int width;
    const int titleHeight;
    int bottom = 0;
};
