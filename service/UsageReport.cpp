#include "core/app/OrvelApp.h"

// The usage report, sent once per process, and the update check on its reply.

namespace
{
namespace FILE_LOCAL
{
    juce::String operatingSystemName (juce::SystemStats::OperatingSystemType type)
    {
        using S = juce::SystemStats;

        static const std::pair<S::OperatingSystemType, const char*> names[] = {
            { S::Win2000, "Windows 2000" },   { S::WinXP, "Windows XP" },
            { S::WinVista, "Windows Vista" }, { S::Windows7, "Windows 7" },
            { S::Windows8_0, "Windows 8.0" }, { S::Windows8_1, "Windows 8.1" },
            { S::Windows10, "Windows 10" },   { S::Windows11, "Windows 11" },
        };

        for (const auto& [t, name] : names)
            if (t == type)
                return name;

        return "Unknown OS";
    }

    juce::String orDefault (const juce::String& text, const char* fallback)
    {
        return text.isNotEmpty() ? text : juce::String (fallback);
    }
}
}

TelemetryRequest OrvelApp::makeUsageReport()
{
    loadSettings();

    // The delta is read and zeroed in one step, so a chord the audio thread counts
    // meanwhile goes into the next report instead of being lost; the total is read
    // afterwards and so always includes the delta sent.
    const auto triggerDeltaCount = chordTriggerDeltaCount.exchange (0);
    const auto triggerCount = chordTriggerCount.load();
    dirty = true;

    int32_t historySize = 0;

    {
        const juce::ScopedLock sl (listLock);
        historySize = (int32_t) juce::jmin (chordBankHistory.size(), (size_t) std::numeric_limits<int32_t>::max());
    }

    const auto osType = juce::SystemStats::getOperatingSystemType();

    return TelemetryRequest (pluginHostDesc, triggerCount, triggerDeltaCount, (int32_t) osType,
                             FILE_LOCAL::operatingSystemName (osType),
                             FILE_LOCAL::orDefault (juce::SystemStats::getUserLanguage(), "en"),
                             FILE_LOCAL::orDefault (juce::SystemStats::getUserRegion(), "US"),
                             lang, historySize, orvelVersionString);
}

void OrvelApp::sendTelemetry()
{
    if (! isLoggedIn())
        return;

    // Tested and set in one step: only the first caller of the process sends a report.
    if (telemetrySent.exchange (true))
        return;

    // Filled here, on the message thread, and handed to the request as a copy.
    auto report = makeUsageReport();

    api.sendTelemetry (std::move (report), whileAlive<APIClient::TelemetryCallback> ([this] (std::optional<TelemetryResponse> reply)
    {
        usageReplyReceived (std::move (reply));
    }));
}

void OrvelApp::usageReplyReceived (std::optional<TelemetryResponse> reply)
{
    if (! reply.has_value())
        return;

    dirty = true;
    credits = reply->credits;
    creditsChanged.emit (credits);

    latestVersion = reply->latestVersion;

    if (isNewerVersion (orvelVersionString, latestVersion))
    {
        updateAvailable = true;
        loadSettings();
        updateFound.send (latestVersion, ! updateHasNagged);

        if (! updateHasNagged)
        {
            dirty = true;
            updateHasNagged = true;
        }
    }
    else
    {
        // A later newer version is announced again.
        dirty = true;
        updateHasNagged = false;
    }
}
