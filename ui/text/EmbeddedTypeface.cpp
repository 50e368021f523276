#include "EmbeddedTypeface.h"
#include "EmbeddedFontData.h"
#include "ShapingTypeface.h"

juce::Typeface::Ptr getEmbeddedTypeface()
{
    // The font is read from the plug-in's own memory; nothing is written or read from disk.
    static const juce::Typeface::Ptr typeface = ShapingTypeface::create (VornOrvelResources::VornOrvelSans_ttf,
                                                                         (size_t) VornOrvelResources::VornOrvelSans_ttfSize);
    jassert (typeface != nullptr);
    return typeface;
}
