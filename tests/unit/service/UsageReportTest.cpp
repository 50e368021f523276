/*
 * Checks the usage report an OrvelApp posts to the telemetry path: its exact body, when it is sent
 * and what the reply changes. Apart from the last test, each builds an app around a settings file
 * and a fake service, scripts the reply first, calls sendTelemetry() and waits for the request to
 * end before reading the app's fields. The sent flag belongs to the app object, so a test that
 * needs another report builds another app. AppEventLog records what the app announces, in order.
 */
#include "support/AppEventLog.h"
#include "support/AppWithFakeService.h"
#include "support/RequestsEnded.h"
#include "support/SettingsFixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    constexpr const char* telemetryPath = "/api/telemetry";

    // The expected body needs the same fallback as the report on a machine that gives no language
    // or region; otherwise the exact comparison would look for "" there.
    juce::String orDefault (const juce::String& text, const char* fallback)
    {
        return text.isNotEmpty() ? text : juce::String (fallback);
    }

    // The settings fixture with a signed-in user, the language "de" and whether the update
    // popup was already shown.
    juce::String settings (bool updateHasNagged = false)
    {
        // The pieces are joined into one run of JSON members, so each added member brings its own
        // leading comma.
        return settingsWithHistoryAndPacks (signedIn ("tok-5") + ", \"lang\": \"de\", \"updateHasNagged\": "
                                            + (updateHasNagged ? "true" : "false"));
    }
}

TEST (UsageReport, SendsTheTenFieldsOnceAndZeroesTheDeltaAtOnce)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settings()));
    env.service.reply ("POST", telemetryPath, 200, R"({"user": {"aiChordsCredits": 8}, "latestVersion": "1.4.2"})");

    env.app->pluginHostDesc = "Reaper";
    env.app->chordTriggerCount = 40;
    env.app->chordTriggerDeltaCount = 12;
    // Cleared so that finding it true after the call shows that the call itself marked the
    // settings as unsaved.
    env.app->dirty = false;

    env.app->sendTelemetry();

    // Before the report has even gone out.
    EXPECT_EQ (env.app->chordTriggerDeltaCount.load(), 0);
    // Only the delta starts again from zero; the running total stays at 40.
    EXPECT_EQ (env.app->chordTriggerCount.load(), 40);
    EXPECT_TRUE (env.app->telemetrySent.load());
    EXPECT_TRUE (env.app->dirty.load());

    // Changes after the call do not reach the report: it was filled by the call.
    env.app->pluginHostDesc = "Bitwig Studio";

    ASSERT_TRUE (env.service.waitForRequests (1));
    const auto requests = env.service.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].target, telemetryPath);
    EXPECT_EQ (requests[0].headerLine ("Authorization"), "Authorization: Bearer tok-5");

    // These values depend on the machine running the test, so they are worked out here. Only
    // Windows 10 is expected under its own name; any other system is expected as "Unknown OS".
    const auto osType = juce::SystemStats::getOperatingSystemType();
    // Compared as text, so field order, two-space indentation, CRLF line ends and the last line
    // break all count. The delta is 12, its value before the call zeroed it, and the host is
    // "Reaper", not the name set afterwards.
    const juce::String expected =
        "{\r\n"
        "  \"pluginHostDesc\": \"Reaper\",\r\n"
        "  \"chordTriggerCount\": 40,\r\n"
        "  \"chordTriggerDeltaCount\": 12,\r\n"
        "  \"operatingSystemType\": " + juce::String ((int) osType) + ",\r\n"
        "  \"operatingSystemName\": \"" + (osType == juce::SystemStats::Windows10 ? "Windows 10" : "Unknown OS") + "\",\r\n"
        "  \"userLanguage\": " + juce::JSON::toString (orDefault (juce::SystemStats::getUserLanguage(), "en")) + ",\r\n"
        "  \"userRegion\": " + juce::JSON::toString (orDefault (juce::SystemStats::getUserRegion(), "US")) + ",\r\n"
        "  \"orvelLanguage\": \"de\",\r\n"
        "  \"historySize\": 5,\r\n"
        "  \"orvelPluginVersion\": \"1.4.2\"\r\n"
        "}\r\n";
    EXPECT_EQ (juce::String (requests[0].bodyText()), expected);

    // Once per process: later calls send nothing, whatever was counted meanwhile.
    ASSERT_TRUE (pumpUntil ([&] { return env.app->credits == 8; }));
    // A call that sends nothing must leave the delta alone: zeroing these 3 chords would lose them
    // without any report having carried them.
    env.app->chordTriggerDeltaCount = 3;
    env.app->sendTelemetry();
    // Without this wait the count below could be read before a wrongly sent second request had
    // arrived.
    waitUntilRequestsEnd (env.app->api);
    EXPECT_EQ (env.service.requests().size(), 1u);
    EXPECT_EQ (env.app->chordTriggerDeltaCount.load(), 3);
}

TEST (UsageReport, WaitsForASignedInUser)
{
    AppWithFakeService env;
    // No signed-in members are added to the fixture here, so the app starts without a user.
    ASSERT_TRUE (env.start (settingsWithHistoryAndPacks()));
    env.service.reply ("POST", telemetryPath, 200, "{}");
    env.app->chordTriggerDeltaCount = 4;

    // A call without a user must not use up the single report: the flag stays false and the 4
    // chords stay counted, so the later call can still send them.
    env.app->sendTelemetry();
    EXPECT_FALSE (env.app->telemetrySent.load());
    EXPECT_EQ (env.app->chordTriggerDeltaCount.load(), 4);
    waitUntilRequestsEnd (env.app->api);
    EXPECT_TRUE (env.service.requests().empty());

    // A later start-up task of the same process finds someone signed in.
    env.app->setApiToken ("tok-late");
    // The app and its api object are each given the token, and the header checked below shows
    // which one the request carried.
    env.app->api.setApiToken ("tok-late");
    env.app->sendTelemetry();
    ASSERT_TRUE (env.service.waitForRequests (1));
    EXPECT_EQ (env.service.requests()[0].headerLine ("Authorization"), "Authorization: Bearer tok-late");
    EXPECT_EQ (env.app->chordTriggerDeltaCount.load(), 0);
}

TEST (UsageReport, AFailedReportIsNotRepeatedAndItsChordsAreNotCountedAgain)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settings()));
    env.service.reply ("POST", telemetryPath, 500, "");
    env.app->chordTriggerDeltaCount = 6;
    // Attached after start-up, so the log holds only what follows from the report.
    AppEventLog log (*env.app);

    env.app->sendTelemetry();
    ASSERT_TRUE (env.service.waitForRequests (1));
    waitUntilRequestsEnd (env.app->api);

    // A 500 reply announces nothing and leaves the balance at the 5 the settings gave. The delta
    // also stays 0: the 6 chords are not put back.
    EXPECT_TRUE (log.events().isEmpty());
    EXPECT_EQ (env.app->credits, 5);
    EXPECT_EQ (env.app->chordTriggerDeltaCount.load(), 0);

    env.app->sendTelemetry();
    waitUntilRequestsEnd (env.app->api);
    EXPECT_EQ (env.service.requests().size(), 1u);
}

TEST (UsageReport, TheReplySetsTheBalanceAndAnnouncesANewerVersionOnce)
{
    // One reply with the state before it and the state expected after it. The events are listed in
    // the order they must be announced.
    struct Case
    {
        const char* reply;
        bool nagged;              // updateHasNagged before
        juce::StringArray events;
        bool naggedAfter;
        bool updateAvailable;
    };

    // Versions are compared with 1.4.2. The last digit of updateFound is 1 when the popup had not
    // been shown and 0 when it had. A version that is equal, older or absent clears the nagged
    // flag, a reply without a user sets the balance to 0, and text that is not JSON changes
    // neither flag nor balance.
    const Case cases[] = {
        { R"({"user": {"aiChordsCredits": 8}, "latestVersion": "1.4.2"})",  true,  { "credits 8" }, false, false },
        { R"({"user": {"aiChordsCredits": 8}, "latestVersion": "1.4.2"})",  false, { "credits 8" }, false, false },
        { R"({"user": {"aiChordsCredits": 8}, "latestVersion": "1.5.0"})",  false, { "credits 8", "updateFound 1.5.0 1" }, true, true },
        { R"({"user": {"aiChordsCredits": 8}, "latestVersion": "1.5.0"})",  true,  { "credits 8", "updateFound 1.5.0 0" }, true, true },
        { R"({"user": {"aiChordsCredits": 8}, "latestVersion": "1.3.9"})",  true,  { "credits 8" }, false, false },
        { R"({"latestVersion": "2"})",                                      false, { "credits 0", "updateFound 2 1" }, true, true },
        { R"({"user": {"aiChordsCredits": 3}})",                            true,  { "credits 3" }, false, false },
        { R"(not json)",                                                    true,  {}, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.reply) + (c.nagged ? " nagged" : ""));

        // A new app for every row, because one app reports only once.
        AppWithFakeService env;
        ASSERT_TRUE (env.start (settings (c.nagged)));
        env.service.reply ("POST", telemetryPath, 200, c.reply);
        const auto fileBefore = env.home.getSettingsFile().loadFileAsString();
        AppEventLog log (*env.app);

        env.app->sendTelemetry();
        ASSERT_TRUE (env.service.waitForRequests (1));
        waitUntilRequestsEnd (env.app->api);

        EXPECT_EQ (log.events(), c.events);
        EXPECT_EQ (env.app->updateHasNagged, c.naggedAfter);
        EXPECT_EQ (env.app->updateAvailable, c.updateAvailable);

        // Nothing here saves: the changes reach the file with the next save.
        EXPECT_EQ (env.home.getSettingsFile().loadFileAsString(), fileBefore);
        EXPECT_TRUE (env.app->dirty.load());
    }
}

TEST (UsageReport, ANewerVersionAlreadyAnnouncedInAnEarlierProcessIsNotShownAgain)
{
    // The folder outlives both apps below, which is how the second one reads what the first one
    // saved.
    TemporaryHome home;
    writeSettingsFile (home.getFolder(), settings (false));

    FakeChordService service;
    ASSERT_TRUE (service.start());
    service.reply ("POST", telemetryPath, 200, R"({"latestVersion": "1.5.0"})");

    // Each pass stands for one process. The first starts with updateHasNagged false and announces
    // 1; its save stores true, so the second announces 0.
    for (const auto* expected : { "updateFound 1.5.0 1", "updateFound 1.5.0 0" })
    {
        SCOPED_TRACE (expected);
        OrvelApp app (service.apiUrl(), service.accountUrl());
        AppEventLog log (app);

        app.sendTelemetry();
        // Two events are due: "credits 0" first, as the reply has no user, then the update at
        // index 1.
        ASSERT_TRUE (pumpUntil ([&] { return log.events().size() == 2; }));
        EXPECT_EQ (log.events()[1], expected);

        app.saveSettings();   // as the processor does when it is destroyed
    }
}
