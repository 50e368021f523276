#pragma once

#include <juce_graphics/juce_graphics.h>

// The typeface every text of the window is drawn in, made once per process from the
// embedded font and released at process exit.
juce::Typeface::Ptr getEmbeddedTypeface();
