#include "support/FakeChordService.h"
#include "support/HostedPlugin.h"
#include "support/ProcessThreads.h"
#include "support/RequestHeaders.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace testing_support;

// The test build of the plug-in, whose service addresses come from the environment, loaded
// the way a host loads it. The plug-in runs JUCE's message thread of its own, so its
// start-up task fires without this test running a message loop.
TEST (StartupServiceHost, ThreeSecondsAfterCreationThePluginReportsUsageAndAsksForItsPackIds)
{
    FakeChordService service;
    ASSERT_TRUE (service.start());
    service.reply ("POST", "/api/telemetry", 200, R"({"user": {"aiChordsCredits": 33}, "latestVersion": "1.4.2"})");
    service.reply ("GET", "/api/packs", 200, R"({"packs": [{"packId": "pack-0"}]})");

    ::setenv ("VORNORVEL_TEST_API_URL", service.apiUrl().toRawUTF8(), 1);
    ::setenv ("VORNORVEL_TEST_ACCOUNT_URL", service.accountUrl().toRawUTF8(), 1);

    const juce::File home (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    writeSettingsFile (home, settingsWithHistoryAndPacks ("\"apiToken\": \"tok-e2e\""));

    const auto created = juce::Time::getMillisecondCounterHiRes();
    auto plugin = std::make_unique<HostedPlugin> (VORNORVEL_TEST_SERVICE_VST3_BUNDLE, 48000.0, 480);
    ASSERT_TRUE (plugin->isLoaded());

    // Both requests, neither before the task was due (the fake service notes when each
    // came, on this test's clock).
    ASSERT_TRUE (service.waitForRequests (2));

    // The usage report's worker hands the reply to the plug-in's message thread and then
    // ends; the pack-id request's worker likewise. Once they have, nothing of the start-up
    // task is still on its way.
    ASSERT_TRUE (pumpUntil ([] { return ! isThreadRunning ("Orvel usage") && ! isThreadRunning ("Orvel pack list"); }));

    std::vector<RecordedRequest> reports, packIds, others;

    for (auto& r : service.requests())
    {
        EXPECT_GE (r.arrivedMs - created, 2900.0) << r.method << " " << r.target << " before the start-up task was due";

        if (r.method == "POST" && r.target == "/api/telemetry")
            reports.push_back (r);
        else if (r.method == "GET" && r.target == "/api/packs?id-only=1")
            packIds.push_back (r);
        else
            others.push_back (r);
    }

    ASSERT_EQ (reports.size(), 1u);
    ASSERT_EQ (packIds.size(), 1u);
    EXPECT_TRUE (others.empty()) << others.front().method << " " << others.front().target;

    const auto headers = serviceHeaderLines ("tok-e2e", "abcd-ef-4012-a34-567890abcdef");
    EXPECT_EQ (ownHeaderLines (reports[0]), headers);
    EXPECT_EQ (ownHeaderLines (packIds[0]), headers);
    EXPECT_EQ (packIds[0].body.getSize(), 0u);

    // The report: the ten fields in order, as multi-line JSON followed by CR LF.
    const juce::String body (reports[0].bodyText());
    EXPECT_TRUE (body.startsWith ("{\r\n  \"pluginHostDesc\": "));
    EXPECT_TRUE (body.endsWith ("\r\n}\r\n"));

    const auto report = juce::JSON::parse (body);
    auto* object = report.getDynamicObject();
    ASSERT_NE (object, nullptr);

    juce::StringArray keys;

    for (auto& p : object->getProperties())
        keys.add (p.name.toString());

    EXPECT_EQ (keys, (juce::StringArray { "pluginHostDesc", "chordTriggerCount", "chordTriggerDeltaCount", "operatingSystemType",
                                          "operatingSystemName", "userLanguage", "userRegion", "orvelLanguage", "historySize",
                                          "orvelPluginVersion" }));
    EXPECT_EQ (report["pluginHostDesc"].toString(), juce::PluginHostType().getHostDescription());
    EXPECT_EQ ((int) report["chordTriggerCount"], 7);
    EXPECT_EQ ((int) report["chordTriggerDeltaCount"], 2);
    EXPECT_EQ ((int) report["operatingSystemType"], (int) juce::SystemStats::getOperatingSystemType());
    EXPECT_EQ (report["orvelLanguage"].toString(), "en");
    EXPECT_EQ ((int) report["historySize"], 5);
    EXPECT_EQ (report["orvelPluginVersion"].toString(), "1.4.2");

    // The reply's balance was applied on the plug-in's message thread: the instance goes
    // under JUCE's message-manager lock, which waits for every message posted before it.
    // It saves the balance when it goes, with the delta counter zeroed by the report.
    plugin.reset();
    const auto saved = readSettingsFile (home);
    EXPECT_EQ ((int) saved["credits"], 33);
    EXPECT_EQ ((int) saved["chordTriggerDeltaCount"], 0);
    EXPECT_EQ ((int) saved["chordTriggerCount"], 7);
}
