/*
 * Runs the pack list and usage report requests of APIClient against a fake chord service and
 * checks both ends of the exchange. A test registers replies for a method and path, sends through
 * the client, and pumps messages until the callback has run. It then compares the parsed result
 * with the reply, and in the success tests also the recorded requests with the exact method,
 * target, headers and body. The service must be started before the client is built, because the
 * client takes its URLs from it.
 */
#include "core/model/ChordJson.h"
#include "service/APIClient.h"
#include "support/FakeChordService.h"
#include "support/RequestHeaders.h"
#include "support/RequestsEnded.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    class PackAndUsageRequestsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure here makes GoogleTest skip the test body, so no test goes on with a
            // null client.
            ASSERT_TRUE (service.start());
            client = std::make_unique<APIClient> (service.apiUrl(), service.accountUrl());
            client->setApiToken ("tok-2");
            client->installId = "0000-11-4222-a33-444444444444";
        }

        // The packs callback's answer; fails the test when none comes.
        std::optional<ChordPackResponse> fetch (bool idsOnly)
        {
            // The answer lives in a shared_ptr that the callback copies. If the wait below times
            // out and fetch returns, a late callback still writes to live memory instead of a dead
            // stack frame.
            struct Answer
            {
                bool arrived = false;
                bool onMessageThread = false;
                std::optional<ChordPackResponse> packs;
            };

            auto answer = std::make_shared<Answer>();

            client->fetchPacks (idsOnly, [answer] (std::optional<ChordPackResponse> packs)
            {
                EXPECT_FALSE (answer->arrived) << "answered twice";
                answer->arrived = true;
                // The thread is only noted here and checked after the wait, so an answer from the
                // wrong thread fails the test without stopping it.
                answer->onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
                answer->packs = std::move (packs);
            });

            // EXPECT, not ASSERT, because GoogleTest's fatal checks need a function that returns
            // void. After a timeout the function returns an empty optional, which looks like a
            // failed request, but the test has already been marked as failed.
            EXPECT_TRUE (pumpUntil ([&] { return answer->arrived; }));
            EXPECT_TRUE (answer->onMessageThread);
            return answer->packs;
        }

        FakeChordService service;
        // Declared after the service, so the client is destroyed first, while the service it talks
        // to still exists.
        std::unique_ptr<APIClient> client;
    };
}

TEST_F (PackAndUsageRequestsTest, PackListIsAGetWithoutBodyInIdsOnlyAndFullForm)
{
    // The two forms get different pack counts, two for the ids and one for the full list, so a
    // mixed-up target shows in the sizes below.
    service.reply ("GET", "/api/packs?id-only=1", 200, R"({"packs": [{"packId": "a"}, {"packId": "b"}]})");
    service.reply ("GET", "/api/packs", 200, R"({"packs": [{"packId": "a", "name": "Alpha", "artist": "Ann",
                                                  "chord_banks": [{"name": "L", "chords": [{"name": "C", "notes": [48, 52]}]}]}]})");

    const auto ids = fetch (true);
    ASSERT_TRUE (ids.has_value());
    ASSERT_EQ (ids->packs.size(), 2u);
    EXPECT_EQ (ids->packs[1].packId, "b");

    const auto full = fetch (false);
    ASSERT_TRUE (full.has_value());
    ASSERT_EQ (full->packs.size(), 1u);
    EXPECT_EQ (full->packs[0].name, "Alpha");
    ASSERT_EQ (full->packs[0].chord_banks.size(), 1u);
    // The chord's notes are [48, 52], hence a count of 2.
    EXPECT_EQ (full->packs[0].chord_banks[0].chords[0].noteCount, 2u);

    const auto requests = service.requests();
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].method, "GET");
    EXPECT_EQ (requests[0].target, "/api/packs?id-only=1");
    EXPECT_EQ (requests[1].method, "GET");
    EXPECT_EQ (requests[1].target, "/api/packs");

    for (const auto& r : requests)
    {
        EXPECT_EQ (ownHeaderLines (r), serviceHeaderLines ("tok-2", "0000-11-4222-a33-444444444444"));
        EXPECT_EQ (r.body.getSize(), 0u);
    }

    // The busy flag belongs to the session requests alone.
    EXPECT_FALSE (client->requestInProgress.load());
}

TEST_F (PackAndUsageRequestsTest, PackListFailsAsAnEmptyResultNeverAsAnEmptyList)
{
    // The result must tell "no answer" from "no packs": only a well-formed 200 yields a value,
    // even when its list is empty.
    struct Case
    {
        FakeReply reply;
        bool succeeds;
    };

    FakeReply dropped;
    dropped.dropConnection = true;

    // The 401 carries a valid empty list, so the status alone must reject it. The later 200
    // replies fail on their form: text that is no JSON, an array at the root, a missing "packs"
    // key, and "packs" holding a string.
    const Case cases[] = {
        { { 200, R"({"packs": []})" },      true },
        { { 401, R"({"packs": []})" },      false },
        { { 500, "" },                      false },
        { { 200, "not json" },              false },
        { { 200, R"([{"packId": "a"}])" },  false },
        { { 200, R"({"items": []})" },      false },
        { { 200, R"({"packs": "a"})" },     false },
        { dropped,                          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.reply.status) + " " + c.reply.body);
        // The loop relies on the newest reply for the path replacing the one of the previous case.
        service.reply ("GET", "/api/packs", c.reply);

        const auto packs = fetch (false);
        EXPECT_EQ (packs.has_value(), c.succeeds);

        if (packs.has_value())
        {
            EXPECT_TRUE (packs->packs.empty());
        }
    }
}

TEST_F (PackAndUsageRequestsTest, PackListGivesUpAfterTheTimeLimitAndWhenNoWorkerCanStart)
{
    // No reply ever comes, so only the time limit can end the request.
    client->longRequestTimeoutMs = 1000;
    service.stall ("GET", "/api/packs");

    EXPECT_FALSE (fetch (false).has_value());

    // Once the workers are cancelled, a new request cannot get one. The callback must still come,
    // with an empty result and on the message thread, as fetch itself checks.
    client->cancelAndWaitForWorkers();
    EXPECT_FALSE (fetch (true).has_value());
}

TEST_F (PackAndUsageRequestsTest, UsageReportPostsTheTenFieldsAndReadsTheReply)
{
    service.reply ("POST", "/api/telemetry", 200, R"({"latestVersion": "1.5.0"})");

    // The arguments appear in the same order as the fields of the expected body below, from
    // "pluginHostDesc" to "orvelPluginVersion".
    const TelemetryRequest report ("Reaper", 40, 12, 519, "Windows 10", "de", "AT", "fr", 3, "1.4.2");

    // The outer optional tells whether the callback has run, the inner one whether the reply could
    // be read.
    auto reply = std::make_shared<std::optional<std::optional<TelemetryResponse>>>();
    client->sendTelemetry (report, [reply] (std::optional<TelemetryResponse> r) { *reply = std::move (r); });

    ASSERT_TRUE (pumpUntil ([&] { return reply->has_value(); }));
    ASSERT_TRUE (reply->value().has_value());
    // The reply has no credits, so the field must read as 0.
    EXPECT_EQ (reply->value()->credits, 0);
    EXPECT_EQ (reply->value()->latestVersion, "1.5.0");

    const auto requests = service.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "POST");
    EXPECT_EQ (requests[0].target, "/api/telemetry");
    EXPECT_EQ (ownHeaderLines (requests[0]), serviceHeaderLines ("tok-2", "0000-11-4222-a33-444444444444"));
    // Compared as text, so field order, the two-space indent, the CRLF line ends and the final
    // CRLF all count.
    EXPECT_EQ (requests[0].bodyText(),
               "{\r\n"
               "  \"pluginHostDesc\": \"Reaper\",\r\n"
               "  \"chordTriggerCount\": 40,\r\n"
               "  \"chordTriggerDeltaCount\": 12,\r\n"
               "  \"operatingSystemType\": 519,\r\n"
               "  \"operatingSystemName\": \"Windows 10\",\r\n"
               "  \"userLanguage\": \"de\",\r\n"
               "  \"userRegion\": \"AT\",\r\n"
               "  \"orvelLanguage\": \"fr\",\r\n"
               "  \"historySize\": 3,\r\n"
               "  \"orvelPluginVersion\": \"1.4.2\"\r\n"
               "}\r\n");
}

TEST_F (PackAndUsageRequestsTest, UsageReportCallsBackOnlyOnStatus200)
{
    struct Case
    {
        FakeReply reply;
        bool callsBack;
        bool engaged;
    };

    // A status other than 200 means no call at all, while an unreadable 200 still calls back with
    // an empty optional. The last case shows the conversions: the string "17" becomes 17 and the
    // number 2 becomes "2".
    const Case cases[] = {
        { { 500, R"({"latestVersion": "9"})" }, false, false },
        { { 401, "{}" },                        false, false },
        { { 200, "not json" },                  true,  false },
        { { 200, R"({"user": {"aiChordsCredits": "17"}, "latestVersion": 2})" }, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.reply.status) + " " + c.reply.body);
        // Starts the case with no recorded requests. Otherwise the previous case's request would
        // satisfy waitForRequests (1) at once.
        service.clear();
        service.reply ("POST", "/api/telemetry", c.reply);

        auto calls = std::make_shared<std::vector<std::optional<TelemetryResponse>>>();
        client->sendTelemetry ({}, [calls] (std::optional<TelemetryResponse> r) { calls->push_back (std::move (r)); });

        // A callback that must not come cannot be waited for. The test waits until the request has
        // reached the service and then until the client has finished with it, and only then counts
        // the calls.
        ASSERT_TRUE (service.waitForRequests (1));
        waitUntilRequestsEnd (*client);

        ASSERT_EQ (calls->size(), c.callsBack ? 1u : 0u);

        if (c.callsBack)
        {
            EXPECT_EQ ((*calls)[0].has_value(), c.engaged);

            if (c.engaged)
            {
                EXPECT_EQ ((*calls)[0]->credits, 17);
                EXPECT_EQ ((*calls)[0]->latestVersion, "2");
            }
        }
    }
}
