#include "core/app/OrvelApp.h"
#include "core/json/VarConversion.h"

bool isNewerVersion (const juce::String& current, const juce::String& candidate)
{
    if (candidate.isEmpty())
        return false;

    juce::StringArray currentParts, candidateParts;
    currentParts.addTokens (current, ".", "");
    candidateParts.addTokens (candidate, ".", "");

    // Major, minor and patch; a missing part, or one without leading digits, reads as 0.
    // A part too long for 32 bits saturates rather than wrapping.
    for (int i = 0; i < 3; ++i)
    {
        const auto a = parseLeadingInt32 (currentParts[i]);
        const auto b = parseLeadingInt32 (candidateParts[i]);

        if (b != a)
            return b > a;
    }

    return false;
}
