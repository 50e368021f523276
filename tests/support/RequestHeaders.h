#pragma once

#include "FakeChordService.h"

namespace testing_support
{

// The headers of a recorded request without those curl adds on its own, in order.
inline HeaderList ownHeaders (const RecordedRequest& r)
{
    const juce::StringArray curlHeaders { "Host", "User-Agent", "Accept", "Content-Length", "Expect" };
    HeaderList out;

    for (auto& h : r.headers)
        if (! curlHeaders.contains (h.first, true))
            out.push_back (h);

    return out;
}

// The four headers of every chord-service request but the sign-in, in their order.
inline HeaderList serviceHeaders (const juce::String& token, const juce::String& installId)
{
    return { { "Content-Type", "application/json" },
             { "Authorization", "Bearer " + token },
             { "X-Orvel-Version", "1.4.2" },
             { "X-Orvel-InstallId", installId } };
}

} // namespace testing_support
