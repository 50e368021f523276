#include "EmbeddedTypeface.h"

// Stand-in until the embedded font arrives: the system's sans-serif typeface.
juce::Typeface::Ptr getEmbeddedTypeface()
{
    static const juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor (
        juce::Font (juce::Font::getDefaultSansSerifFontName(), 15.0f, juce::Font::plain));
    return typeface;
}
