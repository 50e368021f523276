#pragma once

#include <juce_core/juce_core.h>

// The reply to a usage report.
struct TelemetryResponse
{
    int32_t credits = 0;
    juce::String latestVersion;
};
