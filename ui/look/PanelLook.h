#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The rounded panels the popups and the modify area paint themselves in.
enum class PanelLook
{
    black,     // corner 20, black fill, grey outline: the information popups
    history,   // corner 20, black fill, darker outline: the session history
    grey,      // corner 20, grey fill, grey outline: the modify prompt line
    slate      // corner 10, dark fill, dark outline: the modify area, the generating notice
};

// Paints a panel of the given look over the whole width x height: the fill clipped to the
// rounded shape, then a 1-pixel outline. The slate look leaves its clip in force after
// painting, so whatever the caller draws next stays inside the rounded shape.
void paintPanel (juce::Graphics& g, PanelLook look, int width, int height);
