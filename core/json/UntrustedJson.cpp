#include "UntrustedJson.h"

#include <string_view>
#include <unordered_set>
#include <vector>

namespace
{
namespace FILE_LOCAL
{
    bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

    // The blanks JUCE's parser skips between a '-' and its digits.
    bool isBlank (char c) noexcept { return c == ' ' || (c >= 9 && c <= 13); }

    // One pass over the UTF-8 bytes, following JUCE's parser closely enough to see every
    // shape that hurts it. Structural characters, quotes and backslashes are all ASCII,
    // so no byte of a multi-byte character can be taken for one of them. Where the two
    // could part ways, JUCE has already stopped with a syntax error.
    class ShapeCheck
    {
    public:
        explicit ShapeCheck (const char* utf8) : p (utf8)
        {
            frames.reserve ((size_t) JsonLimits::maxDepth + 1);
        }

        juce::String run()
        {
            for (;;)
            {
                const auto c = *p;

                switch (c)
                {
                    case 0:
                        return {};

                    case '"': case '\'':
                        if (auto problem = string (c); problem.isNotEmpty())
                            return problem;

                        break;

                    case '[': case '{':
                        if ((int) frames.size() >= JsonLimits::maxDepth)
                            return "nested more than " + juce::String (JsonLimits::maxDepth) + " levels deep";

                        frames.push_back ({ c == '{', c == '{', 0 });
                        ++p;
                        break;

                    case ']': case '}':
                        if (! frames.empty())
                            frames.pop_back();

                        ++p;
                        break;

                    case ',':
                        if (! frames.empty() && frames.back().isObject)
                            frames.back().expectingKey = true;

                        ++p;
                        break;

                    case '-':
                    case '0': case '1': case '2': case '3': case '4':
                    case '5': case '6': case '7': case '8': case '9':
                        if (auto problem = number(); problem.isNotEmpty())
                            return problem;

                        break;

                    default:
                        ++p;
                        break;
                }
            }
        }

    private:
        struct Frame
        {
            bool isObject;
            bool expectingKey;   // after '{' or ',' of an object: the next string is a name
                                 // (in JSON JUCE parses, nothing else can come there)
            int members;
        };

        // A string from its opening quote; a member name when an object expects one.
        juce::String string (char quote)
        {
            const auto* start = ++p;

            for (;;)
            {
                const auto c = *p;

                if (c == 0)
                    return {};   // unterminated: JUCE stops with an error here

                if (c == '\\')
                {
                    if (p[1] == 0)
                        return {};

                    p += 2;
                    continue;
                }

                if (c == quote)
                    break;

                ++p;
            }

            const std::string_view name (start, (size_t) (p - start));
            ++p;

            if (frames.empty() || ! frames.back().expectingKey)
                return {};

            auto& object = frames.back();
            object.expectingKey = false;

            if (++object.members > JsonLimits::maxObjectMembers)
                return "an object of more than " + juce::String (JsonLimits::maxObjectMembers) + " members";

            if (keyNames.insert (name).second && (int) keyNames.size() > JsonLimits::maxDistinctKeys)
                return "more than " + juce::String (JsonLimits::maxDistinctKeys) + " different key names";

            return {};
        }

        // A number from its sign or first digit. JUCE reads whatever follows a '-' (blanks
        // skipped) as a digit, even the end of the text; it gathers the integer digits in
        // a 64-bit integer and the exponent in an int, neither checked for overflow.
        juce::String number()
        {
            if (*p == '-')
            {
                ++p;

                while (isBlank (*p))
                    ++p;

                if (! isDigit (*p))
                    return "a '-' without a digit";
            }

            int integerDigits = 0;

            for (; isDigit (*p); ++p)
                ++integerDigits;

            if (integerDigits > JsonLimits::maxIntegerDigits)
                return "a number of more than " + juce::String (JsonLimits::maxIntegerDigits) + " integer digits";

            if (*p == '.')
                for (++p; isDigit (*p); ++p) {}

            if (*p == 'e' || *p == 'E')
            {
                ++p;

                if (*p == '+' || *p == '-')
                    ++p;

                while (*p == '0')
                    ++p;

                int exponentDigits = 0;

                for (; isDigit (*p); ++p)
                    ++exponentDigits;

                if (exponentDigits > JsonLimits::maxExponentDigits)
                    return "an exponent of more than " + juce::String (JsonLimits::maxExponentDigits) + " digits";
            }

            return {};
        }

        const char* p;
        std::vector<Frame> frames;
        std::unordered_set<std::string_view> keyNames;
    };
}
}

juce::String findUnsafeJsonShape (const juce::String& text, size_t maxBytes)
{
    const auto bytes = text.getNumBytesAsUTF8();

    if (bytes > maxBytes)
        return "larger than " + juce::String ((juce::int64) maxBytes) + " bytes";

    const auto* utf8 = text.toRawUTF8();

    // Every reader's text is valid UTF-8 (JUCE turns other bytes into characters when it
    // makes the text); the check below relies on it.
    if (! juce::CharPointer_UTF8::isValidString (utf8, (int) bytes))
        return "not valid UTF-8";

    return FILE_LOCAL::ShapeCheck (utf8).run();
}

juce::Result parseUntrustedJson (const juce::String& text, juce::var& result, size_t maxBytes)
{
    result = juce::var();

    if (const auto problem = findUnsafeJsonShape (text, maxBytes); problem.isNotEmpty())
        return juce::Result::fail ("JSON refused: " + problem);

    return juce::JSON::parse (text, result);
}
