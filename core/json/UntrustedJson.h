#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// JSON text from outside the plug-in (the settings file, the chord service's replies)
// goes through parseUntrustedJson, never straight to juce::JSON::parse.
//
// JUCE's parser is fine for text we wrote, but hostile text can crash or stall it: it
// recurses once per nesting level, reads past the end of the text after a '-' with no
// digit, overflows its integers on long numbers and huge exponents, and takes time
// growing with the square of an object's member count (and of the number of distinct
// key names, which all go into JUCE's global string pool). Text in any of those shapes
// is refused before JUCE sees it, the same way as text that is not JSON.
//
// The limits are far above anything the plug-in writes or the service sends: the
// settings file nests 8 levels deep, its largest object is a trigger map of at most 128
// keys, it uses fewer than 200 key names, and a very long history of 10,000 generated
// banks makes it about 100 MB; the full pack list, the largest reply, is under 1 MB
// (bench/SettingsFileBench.cpp measures them).
namespace JsonLimits
{
    // Arrays and objects inside each other.
    inline constexpr int maxDepth = 256;

    // Members of one object (duplicate names included).
    inline constexpr int maxObjectMembers = 1024;

    // Different key names in one text.
    inline constexpr int maxDistinctKeys = 4096;

    // Digits before a number's fraction or exponent: 18 always fit a 64-bit integer.
    inline constexpr int maxIntegerDigits = 18;

    // Digits of an exponent, leading zeros not counted (a double's range ends at 308).
    inline constexpr int maxExponentDigits = 5;

    // The largest reply body of the chord service that is read at all.
    inline constexpr size_t maxReplyBytes = 8 * 1024 * 1024;

    // The largest settings file that is read.
    inline constexpr size_t maxSettingsFileBytes = 512 * 1024 * 1024;
}

// Why JUCE must not parse this text (a short description), or an empty text when it may.
// `maxBytes` is the largest UTF-8 size accepted.
juce::String findUnsafeJsonShape (const juce::String& text, size_t maxBytes);

// juce::JSON::parse (text, result) behind the checks above. A refused text fails like
// text that is not JSON: the result is a failure and `result` is left void.
juce::Result parseUntrustedJson (const juce::String& text, juce::var& result,
                                 size_t maxBytes = JsonLimits::maxReplyBytes);
