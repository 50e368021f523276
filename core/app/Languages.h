#pragma once

#include <juce_core/juce_core.h>

#include <array>

// One UI language: its name as the language menu shows it, its code, and its embedded
// translation text in JUCE's LocalisedStrings format (none for English, in which every
// text is written).
struct Language
{
    juce::String displayName;
    juce::String code;
    const char* translation;    // UTF-8 bytes, or nullptr
    int translationSize;        // in bytes
};

// The ten UI languages, in menu order. Korean and Japanese carry "kr" and "jp", which
// the system's ISO 639 names of those languages ("ko", "ja") do not match.
extern const std::array<Language, 10> languages;
