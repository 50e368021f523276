/*
 * Turns JUCE variants of unknown type into plain integers and truth values. varToInt32 is the
 * common path: it picks a conversion by the stored type, and its 64-bit, double and text cases end
 * in saturate. The byte readers mask its result, so clamping comes before truncation. Nothing is
 * kept between calls.
 */
#include "VarConversion.h"

#include <cmath>
#include <limits>

namespace
{
namespace FILE_LOCAL
{
    constexpr auto int32Min = (int64_t) std::numeric_limits<int32_t>::min();
    constexpr auto int32Max = (int64_t) std::numeric_limits<int32_t>::max();

    int32_t saturate (int64_t v) noexcept
    {
        return (int32_t) juce::jlimit (int32Min, int32Max, v);
    }

    int32_t saturate (double v) noexcept
    {
        // NaN fails both range tests below, and casting it to an integer is undefined, so it must
        // be caught first.
        if (std::isnan (v))
            return 0;

        if (v >= (double) int32Max)
            return (int32_t) int32Max;

        if (v <= (double) int32Min)
            return (int32_t) int32Min;

        return (int32_t) v;
    }
}
}

int32_t parseLeadingInt32 (const juce::String& text) noexcept
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    // Accumulate the magnitude in 64 bits and stop growing once it is past the 32-bit
    // range, so no digit count can overflow.
    int64_t magnitude = 0;

    for (;;)
    {
        const auto c = *p;

        if (c < '0' || c > '9')
            break;

        if (magnitude <= FILE_LOCAL::int32Max + 1)
            magnitude = magnitude * 10 + (int64_t) (c - '0');

        ++p;
    }

    // Negating before the clamp lets "-2147483648" come out exact, while "2147483648" becomes
    // 2147483647.
    return FILE_LOCAL::saturate (negative ? -magnitude : magnitude);
}

int32_t varToInt32 (const juce::var& value) noexcept
{
    if (value.isInt())     return (int) value;
    if (value.isInt64())   return FILE_LOCAL::saturate ((int64_t) (juce::int64) value);
    if (value.isDouble())  return FILE_LOCAL::saturate ((double) value);
    if (value.isBool())    return (bool) value ? 1 : 0;
    if (value.isString())  return parseLeadingInt32 (value.toString());

    return 0;
}

bool varToBool (const juce::var& value)
{
    if (value.isString())
    {
        const auto text = value.toString();
        const auto trimmed = text.trim();

        // The number is read from the untrimmed text, as parseLeadingInt32 skips leading blanks
        // itself: " 2x" is true, "0" is false.
        return parseLeadingInt32 (text) != 0
            || trimmed.equalsIgnoreCase ("true")
            || trimmed.equalsIgnoreCase ("yes");
    }

    return (bool) value;
}

uint8_t varToLowByte (const juce::var& value) noexcept
{
    // 300 gives 44 and -1 gives 255.
    return (uint8_t) ((uint32_t) varToInt32 (value) & 0xffu);
}

int8_t varToSignedLowByte (const juce::var& value) noexcept
{
    const auto low = (int) varToLowByte (value);
    // 127 stays 127, 200 becomes -56.
    return (int8_t) (low >= 128 ? low - 256 : low);
}
