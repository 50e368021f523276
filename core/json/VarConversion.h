#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// Conversions of JSON values read from files and service replies. They follow the
// variant's own conversions (text to number, number to truth value, and so on) but never
// overflow: a number outside the 32-bit range saturates at its nearest end, NaN gives 0.

// Reads a decimal number the way the C library's atoi does: leading white space, an
// optional sign, then digits up to the first non-digit; text without leading digits
// gives 0. Values beyond the 32-bit range saturate.
int32_t parseLeadingInt32 (const juce::String& text) noexcept;

// The variant's value as a 32-bit integer: a fractional number is cut towards zero,
// text is read with parseLeadingInt32, true and false give 1 and 0, anything else 0.
int32_t varToInt32 (const juce::var& value) noexcept;

// The variant's value as a truth value: a number is true unless 0; text is true when it
// reads as a non-zero number or is "true" or "yes" in any letter case.
bool varToBool (const juce::var& value);

// The low 8 bits of the converted integer, as an unsigned or signed byte.
uint8_t varToLowByte (const juce::var& value) noexcept;
int8_t varToSignedLowByte (const juce::var& value) noexcept;
