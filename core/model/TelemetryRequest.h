/*
 * Carries the figures of one usage report as plain fields, filled one by one after default
 * construction or all at once by the second constructor; nothing here checks them.
 */
#pragma once

#include <juce_core/juce_core.h>

// The usage report sent at most once per process.
struct TelemetryRequest
{
    TelemetryRequest() = default;

    // Several neighbouring parameters share a type, so two swapped counts or strings still
    // compile: callers must keep the order of the fields below.
    TelemetryRequest (juce::String hostDesc, int32_t triggerCount, int32_t triggerDeltaCount,
                      int32_t osType, juce::String osName, juce::String language, juce::String region,
                      juce::String pluginLanguage, int32_t history, juce::String pluginVersion)
        : pluginHostDesc (std::move (hostDesc)), chordTriggerCount (triggerCount),
          chordTriggerDeltaCount (triggerDeltaCount), operatingSystemType (osType),
          operatingSystemName (std::move (osName)), userLanguage (std::move (language)),
          userRegion (std::move (region)), orvelLanguage (std::move (pluginLanguage)),
          historySize (history), orvelPluginVersion (std::move (pluginVersion)) {}

    juce::String pluginHostDesc;
    // Without the zero initialisers here and below, a default-constructed report could carry
    // indeterminate integers.
    int32_t chordTriggerCount = 0;
    int32_t chordTriggerDeltaCount = 0;
    int32_t operatingSystemType = 0;
    juce::String operatingSystemName;
    juce::String userLanguage;
    juce::String userRegion;
    juce::String orvelLanguage;
    int32_t historySize = 0;
    juce::String orvelPluginVersion;
};
