#pragma once

#include "FakeChordService.h"

#include <string>
#include <vector>

namespace testing_support
{

using HeaderLines = std::vector<std::string>;

// The header lines of a recorded request, exactly as sent, without those curl adds on
// its own; in order.
inline HeaderLines ownHeaderLines (const RecordedRequest& r)
{
    const juce::StringArray curlHeaders { "Host", "User-Agent", "Accept", "Content-Length", "Expect" };
    HeaderLines out;

    for (auto& line : r.headerLines)
        if (! curlHeaders.contains (juce::String (line.substr (0, line.find (':'))), true))
            out.push_back (line);

    return out;
}

// The four header lines of every chord-service request but the sign-in, in their order,
// as they go out for a non-empty token and install id.
inline HeaderLines serviceHeaderLines (const std::string& token, const std::string& installId)
{
    return { "Content-Type: application/json",
             "Authorization: Bearer " + token,
             "X-Orvel-Version: 1.4.2",
             "X-Orvel-InstallId: " + installId };
}

} // namespace testing_support
