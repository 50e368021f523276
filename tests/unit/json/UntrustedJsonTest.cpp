/*
 * Checks the guard in front of JUCE's JSON parser on both sides of its limits. One table holds
 * texts that findUnsafeJsonShape must object to and parseUntrustedJson must refuse; the other
 * holds texts that must pass and then give just what juce::JSON gives. Small builders generate the
 * long texts, many of them sized from JsonLimits, so those boundary cases move along when a limit
 * changes. The last test covers the size limit as an argument of its own.
 */
#include "core/json/UntrustedJson.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    juce::String repeated (const juce::String& piece, int count)
    {
        // The stream grows in place, which avoids building a new string for each of up to 50,000
        // pieces.
        juce::MemoryOutputStream out;

        for (int i = 0; i < count; ++i)
            out << piece;

        return out.toString();
    }

    juce::String blanks (size_t count)
    {
        return juce::String (std::string (count, ' '));
    }

    // A depth of 2 gives [[]], so the depth is the number of arrays open at the innermost point.
    juce::String nestedArrays (int depth)
    {
        return repeated ("[", depth) + repeated ("]", depth);
    }

    // An object of `members` members whose names run through `names` different ones.
    juce::String object (int members, int names, const juce::String& prefix = "k")
    {
        // object (3, 2) gives {"k0":0,"k1":1,"k0":2}: names repeat while values keep counting, so
        // it shows which of two equal names was kept.
        juce::MemoryOutputStream out;
        out << "{";

        for (int i = 0; i < members; ++i)
            out << (i > 0 ? ",\"" : "\"") << prefix << (i % names) << "\":" << i;

        out << "}";
        return out.toString();
    }

    // `count` one-member objects, each with a name of its own.
    juce::String objectsWithNamesOfTheirOwn (int count)
    {
        // The names run n0, n1, n2 and so on, so `count` is also the number of different names,
        // while each object has a single member.
        juce::MemoryOutputStream out;
        out << "[";

        for (int i = 0; i < count; ++i)
            out << (i > 0 ? ",{\"n" : "{\"n") << i << "\":0}";

        out << "]";
        return out.toString();
    }

    struct Case
    {
        const char* what;
        juce::String text;
    };
}

TEST (UntrustedJson, RefusesWhatJucesParserCannotHandleSafely)
{
    // Several entries stand one step past a limit. In the last, two brackets around maxReplyBytes
    // - 1 blanks make maxReplyBytes + 1 bytes. Digits are counted as written, whatever their
    // value, so eighteen zeros before a 1 are refused although the number is just 1. The entry
    // with one repeated name shows that members count even when their names are equal.
    const Case cases[] = {
        { "50,000 nested arrays",                   repeated ("[", 50000) },
        { "nesting one level too deep",             nestedArrays (JsonLimits::maxDepth + 1) },
        { "objects nested too deep",                repeated ("{\"a\":", JsonLimits::maxDepth + 1) + "0" + repeated ("}", JsonLimits::maxDepth + 1) },
        { "'-' at the end of the text",             "[ -" },
        { "'-' and blanks at the end",              "[-  \r\n" },
        { "'-' before a quote hides what follows",  "[-\"5, " + repeated ("[", 50000) },
        { "'-' before a letter",                    "[-x]" },
        { "19 integer digits",                      "[1234567890123456789]" },
        { "credits of 2^64 + 1",                    "{\"credits\": 18446744073709551617}" },
        { "19 digits with a fraction",              "[-1234567890123456789.5]" },
        { "19 digits made of leading zeros",        "[0000000000000000001]" },
        { "an exponent of 10 digits",               "[1e9999999999]" },
        { "a negative exponent of 6 digits",        "[1.5E-100000]" },
        { "100,000 members in one object",          object (100000, 100000) },
        { "one member too many",                    object (JsonLimits::maxObjectMembers + 1, JsonLimits::maxObjectMembers + 1) },
        { "too many members with one name",         object (JsonLimits::maxObjectMembers + 1, 1) },
        { "one key name too many",                  objectsWithNamesOfTheirOwn (JsonLimits::maxDistinctKeys + 1) },
        { "one byte too many",                      "[" + blanks (JsonLimits::maxReplyBytes - 1) + "]" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A non-empty answer is the reason for refusing; an empty one means that the text may go
        // to the parser.
        EXPECT_TRUE (findUnsafeJsonShape (c.text, JsonLimits::maxReplyBytes).isNotEmpty());

        // Starts as 42, so that a void result proves the refused parse cleared it and did not
        // merely leave it alone.
        juce::var result (42);
        EXPECT_TRUE (parseUntrustedJson (c.text, result).failed());
        EXPECT_TRUE (result.isVoid());
    }
}

TEST (UntrustedJson, ParsesEverythingWithinTheLimitsAsJuceDoes)
{
    // The counterparts that just fit. maxDepth - 1 objects around one empty array make maxDepth
    // levels, and maxReplyBytes - 2 blanks with two brackets make maxReplyBytes bytes. The 200
    // objects of 128 members share 128 names, so names are counted once for the whole text.
    // Brackets, digits and minus signs inside quotes, single ones included, are not structure. The
    // last two entries pass the shape check, and what becomes of them is left to JUCE.
    const Case cases[] = {
        { "nesting at the limit",                   nestedArrays (JsonLimits::maxDepth) },
        { "objects nested to the limit",            repeated ("{\"a\":", JsonLimits::maxDepth - 1) + "[]" + repeated ("}", JsonLimits::maxDepth - 1) },
        { "18 integer digits, both signs",          "[999999999999999999, -999999999999999999, 0.000000000000000000001]" },
        { "a '-' with blanks before its digits",    "[- 5, -\t6.5, -0]" },
        { "exponents of 5 digits",                  "[1e-99999, 2E+99999, 1e00000000000000000308, -7.25e-3]" },
        { "the members allowed",                    object (JsonLimits::maxObjectMembers, JsonLimits::maxObjectMembers) },
        { "the key names allowed",                  objectsWithNamesOfTheirOwn (JsonLimits::maxDistinctKeys) },
        { "the same names in many objects",         "[" + repeated (object (128, 128) + ",", 200) + "{}]" },
        { "texts are not structure",                "[\"[[[[-\", \"-\", \"1e9999999999\", \"12345678901234567890\", '{\\'[', \"\\\"[\\\\\", \"caf\xc3\xa9 -\"]" },
        { "values are not key names",               "[" + repeated ("{\"a\": \"v\"},", 5000) + "{\"b\": {\"c\": [\"d\", \"e\"]}}]" },
        { "escaped quotes inside names",            "{\"a\\\"b\": 1, \"c\\\\\": [true, false, null]}" },
        { "the largest size allowed",               "[" + blanks (JsonLimits::maxReplyBytes - 2) + "]" },
        { "an empty text",                          "" },
        { "a text that is not JSON",                "hello" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_TRUE (findUnsafeJsonShape (c.text, JsonLimits::maxReplyBytes).isEmpty())
            << findUnsafeJsonShape (c.text, JsonLimits::maxReplyBytes);

        juce::var ours, juces;
        // Called without a size limit, so the entry of exactly maxReplyBytes also shows that the
        // default is no smaller than that.
        const auto ourResult = parseUntrustedJson (c.text, ours);
        const auto jucesResult = juce::JSON::parse (c.text, juces);

        // Compares the two outcomes and does not demand success, because a text that is not JSON
        // has to fail here just as it does in JUCE.
        EXPECT_EQ (ourResult.wasOk(), jucesResult.wasOk());
        // Written out as text, two whole trees can be compared by content, nested objects
        // included.
        EXPECT_EQ (juce::JSON::toString (ours, true), juce::JSON::toString (juces, true));
    }
}

TEST (UntrustedJson, SizeLimitIsTheCallersAndCountsUtf8Bytes)
{
    const auto text = juce::String (juce::CharPointer_UTF8 ("[\"\xc3\xa9\"]"));   // 6 bytes, 5 characters

    EXPECT_TRUE (findUnsafeJsonShape (text, 6).isEmpty());
    // With a limit of 5 a count of characters would let this text through; a count of bytes
    // refuses it.
    EXPECT_TRUE (findUnsafeJsonShape (text, 5).isNotEmpty());

    juce::var result;
    EXPECT_TRUE (parseUntrustedJson (text, result, 6).wasOk());
    // The two-byte letter comes back unchanged, so the check does not alter the text it lets
    // through.
    EXPECT_EQ (result[0].toString(), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")));
    EXPECT_TRUE (parseUntrustedJson (text, result, 5).failed());
}
