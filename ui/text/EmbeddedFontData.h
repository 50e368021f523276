#pragma once

// The embedded TrueType font, "VornOrvel Sans" (built from Debian's Noto fonts when
// building, see scripts/build-font.py). It is linked in as raw bytes by EmbeddedFontData.S,
// which is much faster to build than a C++ array of ten million numbers.

extern "C" const char vornorvel_font_data[];
extern "C" const int vornorvel_font_size;

namespace VornOrvelResources
{
    inline const char* const VornOrvelSans_ttf = vornorvel_font_data;
    inline const int& VornOrvelSans_ttfSize = vornorvel_font_size;
}
