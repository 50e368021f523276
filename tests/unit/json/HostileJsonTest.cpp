// Every reader of outside JSON (the settings file, the sign-in, session, pack-list and
// usage-report replies) meets text that crashes, stalls or fools JUCE's own parser, and
// answers it as it answers text that is not JSON. What refusing such text costs is
// measured by bench/SettingsFileBench.cpp, not here: a test's outcome never depends on
// how fast the machine is.

#include "core/app/OrvelApp.h"
#include "core/json/UntrustedJson.h"
#include "service/APIClient.h"
#include "support/FakeChordService.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

using namespace testing_support;

namespace
{
    // Reserves the full length first, so that 200,000 pieces are appended without regrowing the
    // string. The count must not be negative, since it is converted to size_t.
    std::string repeated (const std::string& piece, int count)
    {
        std::string out;
        out.reserve (piece.size() * (size_t) count);

        for (int i = 0; i < count; ++i)
            out += piece;

        return out;
    }

    // Names repeat after `names` members: membersNamed (3, 2) gives {"0":0,"1":0,"0":0}. `names`
    // must not be zero, as it is the divisor.
    std::string membersNamed (int members, int names)
    {
        std::string out = "{";

        for (int i = 0; i < members; ++i)
            out += (i > 0 ? ",\"" : "\"") + std::to_string (i % names) + "\":0";

        return out + "}";
    }

    // A count of 2 gives [{"n0":0},{"n1":0}]. Each object is tiny, so what grows is the number of
    // different names in the whole text.
    std::string objectsWithNamesOfTheirOwn (int count)
    {
        std::string out = "[";

        for (int i = 0; i < count; ++i)
            out += (i > 0 ? ",{\"n" : "{\"n") + std::to_string (i) + "\":0}";

        return out + "]";
    }

    // `what` labels the failing text through SCOPED_TRACE; the texts themselves are far too long
    // to print.
    struct Hostile
    {
        const char* what;
        std::string text;
    };

    // Each text would otherwise be a good answer to every reader (a token, a successful
    // session, a pack list, a settings object with credits and an install id), so that
    // only a refusal gives the bad-input outcome.
    std::vector<Hostile> makeHostileTexts()
    {
        // Ends inside an open object, after a comma, so each entry below carries on with one more
        // member and, unless it is meant to break off, the closing brace.
        const std::string head = R"({"token": "t", "success": true, "packs": [], "credits": 5, "installId": "kept-id", )";

        // The text beyond the size cap must stay last, because hostileTexts cuts off the final
        // entry to get the list without it. 18446744073709551617 is 2^64 + 1, which would wrap
        // round to 1 in 64 bits and pass for a credit count. The repeated-name entry goes one over
        // the member limit with a single name, so members have to be counted, not different names.
        std::vector<Hostile> texts {
            { "200,000 nested arrays",        head + "\"x\": " + repeated ("[", 200000) + repeated ("]", 200000) + "}" },
            { "200,000 nested objects",       head + "\"x\": " + repeated ("{\"a\":", 200000) + "0" + repeated ("}", 200000) + "}" },
            { "'-' at the end of the text",   head + "\"x\": [ -" },
            { "'-' hiding deep nesting",      head + "\"x\": [-\"5, " + repeated ("[", 200000) },
            { "19 integer digits",            head + "\"big\": 18446744073709551617, \"user\": {\"aiChordsCredits\": 18446744073709551617}}" },
            { "an exponent of 10 digits",     head + "\"big\": 1e9999999999}" },
            { "200,000 members",              head + "\"many\": " + membersNamed (200000, 200000) + "}" },
            { "members under one name",       head + "\"same\": " + membersNamed (JsonLimits::maxObjectMembers + 1, 1) + "}" },
            { "5,000 key names",              head + "\"names\": " + objectsWithNamesOfTheirOwn (5000) + "}" },
            { "a reply beyond the size cap",  head + "\"pad\": \"" + std::string (JsonLimits::maxReplyBytes, 'x') + "\"}" },
        };

        return texts;
    }

    // Made once per process: the sanitizer builds run every test in one.
    const std::vector<Hostile>& hostileTexts (bool withOversizedReply)
    {
        // Static locals are built on the first call and live until the process ends, so the
        // returned references stay valid for every test.
        static const auto all = makeHostileTexts();
        static const std::vector<Hostile> withinTheCap (all.begin(), all.end() - 1);
        return withOversizedReply ? all : withinTheCap;
    }

    // The mask drops the file-type bits and keeps the permission bits. If stat fails, the zeroed
    // struct gives 0, which cannot be mistaken for 0600.
    int permissionsOf (const juce::File& f)
    {
        struct stat info {};
        ::stat (f.getFullPathName().toRawUTF8(), &info);
        return (int) (info.st_mode & 0777);
    }

    class HostileReplies : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure in SetUp keeps the test body from running, so no test uses a client
            // that was not created.
            ASSERT_TRUE (service.start());
            client = std::make_unique<APIClient> (service.apiUrl(), service.accountUrl());
            client->setApiToken ("tok");
            client->installId = "0000-11-4222-a33-444444444444";
        }

        // Declared before the client, so it is destroyed after it and the client does not outlive
        // the server it talks to.
        FakeChordService service;
        std::unique_ptr<APIClient> client;
    };
}

TEST (HostileJson, SettingsFileIsMovedAsideAndDefaultsApply)
{
    TemporaryHome home;
    const auto settings = home.getSettingsFile();

    for (const auto& hostile : hostileTexts (false))
    {
        SCOPED_TRACE (hostile.what);
        // Repeated for each text, so that a pass does not rely on what the one before left on
        // disk.
        settings.getParentDirectory().createDirectory();
        ASSERT_TRUE (settings.replaceWithText (hostile.text));

        // Constructed anew in each pass, after the file is written, since construction is what
        // reads the settings.
        OrvelApp app;

        // The text offers 5 credits and the id "kept-id"; 0 and a different id of 28 characters
        // show that nothing was taken from it.
        EXPECT_EQ (app.credits, 0);
        EXPECT_NE (app.installId, "kept-id");
        EXPECT_EQ (app.installId.size(), 28u);

        const auto backups = settings.getParentDirectory().findChildFiles (juce::File::findFiles, false, "data.json.bad-*");
        // Fatal on a mismatch, because backups[0] is read next.
        ASSERT_EQ (backups.size(), 1);
        // The refused settings are kept whole, so nothing the user had in the file is lost.
        EXPECT_EQ (backups[0].loadFileAsString().toStdString(), hostile.text);
        // Readable and writable by the owner alone, as a settings text can hold a sign-in token.
        EXPECT_EQ (permissionsOf (backups[0]), 0600);
        EXPECT_FALSE (settings.exists());

        // Without this the next pass would find two backups and fail the count above.
        backups[0].deleteFile();
    }
}

TEST_F (HostileReplies, SignInFailsAsAnUnexpectedResponse)
{
    for (const auto& hostile : hostileTexts (false))
    {
        SCOPED_TRACE (hostile.what);
        // Status 200 leaves the body as the sole reason for the sign-in to fail.
        service.reply ("POST", "/account/api/v1/login", 200, hostile.text);

        const auto response = client->login ("ann@example.com", "secret");

        EXPECT_FALSE (response.success);
        EXPECT_EQ (response.error, "Got an unepxected response from server");
        // The body holds the token "t" and 5 credits, so a reader that kept part of a refused
        // reply would be caught here.
        EXPECT_TRUE (response.token.isEmpty());
        EXPECT_EQ (response.credits, 0);
    }
}

TEST_F (HostileReplies, SessionAnswersUnexpectedResponseWithoutABank)
{
    for (const auto& hostile : hostileTexts (false))
    {
        SCOPED_TRACE (hostile.what);
        service.reply ("POST", "/api/sessions", 200, hostile.text);

        // Shared with the callback by value, so a callback that comes after a failed assertion has
        // left the test still writes to live memory.
        auto answer = std::make_shared<std::optional<ChordBankResponse>>();
        client->startSessionFromChordBank ("folk", nullptr, [answer] (ChordBankResponse r) { *answer = std::move (r); });

        // Also waits for the request flag to clear, so that the next pass does not start a session
        // while this one is still in progress.
        ASSERT_TRUE (pumpUntil ([&] { return answer->has_value() && ! client->requestInProgress.load(); }));

        EXPECT_EQ ((*answer)->statusCode, ChordBankStatus::unexpectedResponse);
        EXPECT_EQ ((*answer)->message, "API response could not be parsed as JSON ");
        EXPECT_EQ ((*answer)->bank, nullptr);
    }
}

// The size cap is the request frame's, which every reply goes through (RequestFrameTest);
// the pack list, the largest reply, shows its outcome here.
TEST_F (HostileReplies, PackListFailsWithAnEmptyResult)
{
    for (const auto& hostile : hostileTexts (true))
    {
        SCOPED_TRACE (hostile.what);
        service.reply ("GET", "/api/packs", 200, hostile.text);

        // Two layers: the outer optional says that the callback ran, the inner one whether it
        // brought a pack list.
        auto answer = std::make_shared<std::optional<std::optional<ChordPackResponse>>>();
        client->fetchPacks (false, [answer] (std::optional<ChordPackResponse> packs) { *answer = std::move (packs); });

        ASSERT_TRUE (pumpUntil ([&] { return answer->has_value(); }));
        // The text contains an empty "packs" array, so an accepted reply would give a response
        // with no packs instead of no response.
        EXPECT_FALSE (answer->value().has_value());
    }
}

TEST_F (HostileReplies, UsageReportCallsBackWithAnEmptyResult)
{
    for (const auto& hostile : hostileTexts (false))
    {
        SCOPED_TRACE (hostile.what);
        service.reply ("POST", "/api/telemetry", 200, hostile.text);

        auto answer = std::make_shared<std::optional<std::optional<TelemetryResponse>>>();
        client->sendTelemetry ({}, [answer] (std::optional<TelemetryResponse> reply) { *answer = std::move (reply); });

        // A callback that was not made fails here, and so cannot pass for an empty result.
        ASSERT_TRUE (pumpUntil ([&] { return answer->has_value(); }));
        EXPECT_FALSE (answer->value().has_value());
    }
}
