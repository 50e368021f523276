/*
 * Tests the two session requests of the client, new session and modify, down to the bytes they
 * send and the bank they build from the reply, and the reply parser on its own. The fixture starts
 * a fake service and a client with a token, and its helpers turn an asynchronous request into a
 * returned answer by pumping the message loop. Requests that are refused answer inside the call,
 * so those tests pass their own callbacks and check before any pumping. The busy flag ties the
 * tests together: it is set when a request starts, must be clear after each kind of ending, and
 * decides whether the next request is accepted.
 */
#include "core/model/ChordPack.h"
#include "service/APIClient.h"
#include "support/FakeChordService.h"
#include "support/RequestHeaders.h"
#include "support/RequestsEnded.h"
#include "support/TestEnvironment.h"

#include "support/MappedKeys.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The tests depend on details of this reply: the id "sess-7", the balance 41, a last chord
    // with four notes, and a text long enough to be cut off in the middle.
    constexpr const char* threeChords =
        R"({"id": "sess-7", "success": true, "newCreditBalance": 41, "rawResponse": "three chords",
            "chords": [{"name": "C", "notes": [60, 64, 67]},
                       {"name": "Dm", "notes": [62, 65, 69]},
                       {"name": "G7", "notes": [55, 59, 62, 65]}]})";

    // The JSON text the request frame sends for this compact JSON: the multi-line form
    // followed by CR LF.
    std::string expectedBody (const char* compactJson)
    {
        // Sending the text through the same JSON formatter keeps spacing out of the comparison,
        // but the order of the properties still counts.
        return (juce::JSON::toString (juce::JSON::parse (compactJson)) + "\r\n").toStdString();
    }

    // Gives each test a running service and a signed-in client of its own. The tests script the
    // replies first and then call newSession() or modify(), which both go through await().
    class SessionRequestsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A failed start ends SetUp() here with a fatal failure, and the test body is then
            // skipped, so no test runs against a missing client.
            ASSERT_TRUE (service.start());
            client = std::make_unique<APIClient> (service.apiUrl(), service.accountUrl());
            client->setApiToken ("tok-1");
            client->installId = "1a2b-3c-4d5-a6e-7f8091a2b3c4";
        }

        // Starts a request with a callback and runs the message loop until it has
        // answered and the client is no longer busy.
        ChordBankResponse await (const std::function<void (APIClient::BankCallback)>& startRequest)
        {
            // Both values are shared with the callback and not kept as plain locals: if the wait
            // below gives up, a late callback still writes to live memory.
            auto answer = std::make_shared<std::optional<ChordBankResponse>>();
            auto onMessageThread = std::make_shared<bool> (true);

            // The thread flag starts as true and is only ever combined with "and", so a single
            // callback on another thread leaves it false for good.
            startRequest ([answer, onMessageThread] (ChordBankResponse r)
            {
                *onMessageThread = *onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
                *answer = std::move (r);
            });

            EXPECT_TRUE (pumpUntil ([&] { return answer->has_value(); }));
            EXPECT_TRUE (*onMessageThread);
            // The answer and the busy flag are waited for separately. A test that starts its next
            // request straight after this one must not be refused because the flag was still set.
            EXPECT_TRUE (pumpUntil ([&] { return ! client->requestInProgress.load(); }));
            // After a wait without an answer the test goes on with status -1, which no test
            // expects, and not with a read of an empty optional.
            return answer->value_or (ChordBankResponse (-1, "no answer"));
        }

        ChordBankResponse newSession (const juce::String& prompt, std::shared_ptr<orvel::ChordBank> seed = {})
        {
            // Capturing by reference is enough here, because await() calls this function before it
            // returns; only the callback it passes on lives longer.
            return await ([&] (auto cb) { client->startSessionFromChordBank (prompt, seed, cb); });
        }

        ChordBankResponse modify (const juce::String& sessionId, const juce::String& prompt)
        {
            return await ([&] (auto cb) { client->modify (sessionId, prompt, cb); });
        }

        // Declared before the client and therefore destroyed after it, so the service is still
        // there while the client shuts its workers down.
        FakeChordService service;
        std::unique_ptr<APIClient> client;
    };
}

// The plain case, against which the others vary: no seed, the prompt as the only property, and a
// bank that is named after the prompt.
TEST_F (SessionRequestsTest, NewSessionWithoutSeedPostsThePromptAndMapsTheBankFromKey60)
{
    service.reply ("POST", "/api/sessions", 200, threeChords);

    const auto r = newSession ("folk chords");

    const auto requests = service.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "POST");
    EXPECT_EQ (requests[0].target, "/api/sessions");
    EXPECT_EQ (ownHeaderLines (requests[0]), serviceHeaderLines ("tok-1", "1a2b-3c-4d5-a6e-7f8091a2b3c4"));
    EXPECT_EQ (requests[0].bodyText(), "{\r\n  \"message\": \"folk chords\"\r\n}\r\n");

    EXPECT_EQ (r.statusCode, ChordBankStatus::ok);
    EXPECT_EQ (r.credits, 41);
    EXPECT_EQ (r.rawResponse, "three chords");
    EXPECT_TRUE (r.message.isEmpty());
    ASSERT_NE (r.bank, nullptr);
    EXPECT_EQ (r.bank->name, "folk chords");
    EXPECT_EQ (r.bank->sessionId, "sess-7");
    EXPECT_FALSE (r.bank->fromPack);
    ASSERT_EQ (r.bank->chords.size(), 3u);
    // Without a seed the keys start at 60, one for each chord in the order of the reply, so G7 as
    // the third chord is on 62. Its fourth note, 65, shows that chords of different sizes are read
    // in full.
    EXPECT_EQ (mappedKeys (*r.bank), (std::vector<int> { 60, 61, 62 }));
    EXPECT_EQ (r.bank->chordForNote (62)->name, "G7");
    EXPECT_EQ (r.bank->chordForNote (62)->noteCount, 4u);
    EXPECT_EQ (r.bank->chordForNote (62)->notes[3], 65);
}

// Follows a pack bank through the whole request: its chords go out as "existingBank", and its name
// and lowest key shape the bank that comes back.
TEST_F (SessionRequestsTest, SeedFromAChordPackSendsItAsExistingBankAndKeepsItsKeys)
{
    PackBank list;
    list.name = "Ballads";
    list.chords.resize (2);
    list.chords[0].name = "C";
    for (int n : { 48, 52, 55 }) list.chords[0].addNote ((int8_t) n);
    list.chords[1].name = "Dm";
    for (int n : { 50, 53, 57 }) list.chords[1].addNote ((int8_t) n);
    list.chords[1].favorited = true;   // the short form leaves the marks out

    // The pack item gets its keys here, from 48 upwards, and the joined name "Pack A - Ballads",
    // which is also the name sent to the service.
    const auto seed = orvel::ChordBank::fromPackItem (list, "Pack A");
    service.reply ("POST", "/api/sessions", 200, threeChords);

    const auto r = newSession ("jazzier", seed);

    const auto requests = service.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].target, "/api/sessions");
    EXPECT_EQ (requests[0].bodyText(),
               expectedBody (R"({"message": "jazzier", "existingBank": {"name": "Pack A - Ballads",
                                 "chords": [{"name": "C", "notes": [48, 52, 55]}, {"name": "Dm", "notes": [50, 53, 57]}]}})"));

    ASSERT_NE (r.bank, nullptr);
    // The prompt is appended to the seed's name. The seed had two chords on 48 and 49; the reply
    // has three, so they run from 48 to 50 without regard to the size of the seed.
    EXPECT_EQ (r.bank->name, "Pack A - Ballads - jazzier");
    EXPECT_EQ (mappedKeys (*r.bank), (std::vector<int> { 48, 49, 50 }));
}

// The reply is the same for each row, so the resulting keys depend on the seed's trigger map
// alone.
TEST_F (SessionRequestsTest, BaseNoteIsTheSeedsLowestMappedKeyUpTo80)
{
    struct Case
    {
        std::vector<int> seedKeys;
        std::vector<int> expectedKeys;
        size_t expectedChords;
    };

    // A lowest key up to 80 is used as it is. With 90 as the lowest key, or with no key at all,
    // the base becomes 81.
    const Case cases[] = {
        { { 64, 70 }, { 64, 65, 66 }, 3 },
        { { 80 },     { 80, 81, 82 }, 3 },
        { { 90, 91 }, { 81, 82, 83 }, 3 },
        { {},         { 81, 82, 83 }, 3 },
        { { 0, 5 },   { 1, 2 },       3 },   // base 0: the first chord gets no key
    };

    service.reply ("POST", "/api/sessions", 200, threeChords);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::PrintToString (c.seedKeys));

        // This seed has a session id and does not come from a pack, yet it is sent as the seed of
        // a new session: the request depends on the method called, not on the bank.
        auto seed = std::make_shared<orvel::ChordBank> ("Seed", "s-1");
        seed->chords.resize (2);

        // The map goes from key to chord index. Alternating between 0 and 1 keeps the index inside
        // the two chords, however many keys a row lists.
        for (int i = 0; i < (int) c.seedKeys.size(); ++i)
            seed->triggerMap[(size_t) c.seedKeys[(size_t) i]] = i % 2;

        const auto r = newSession ("p", seed);
        ASSERT_NE (r.bank, nullptr);
        EXPECT_EQ (r.bank->name, "Seed - p");
        // For base 0 the three chords would fall on 0, 1 and 2. Key 0 is not used, so the first
        // chord stays in the bank without a key, and only 1 and 2 are mapped.
        EXPECT_EQ (r.bank->chords.size(), c.expectedChords);
        EXPECT_EQ (mappedKeys (*r.bank), c.expectedKeys);
    }
}

// Modify differs from a new session in two ways: the session id is part of the path, and no bank
// takes part, so the name is the prompt alone and the keys start at 60.
TEST_F (SessionRequestsTest, ModifyPostsToTheSessionAndNamesTheBankAfterThePrompt)
{
    service.reply ("POST", "/api/sessions/sess-7", 200, threeChords);

    const auto r = modify ("sess-7", "more tension");

    const auto requests = service.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "POST");
    EXPECT_EQ (requests[0].target, "/api/sessions/sess-7");
    EXPECT_EQ (ownHeaderLines (requests[0]), serviceHeaderLines ("tok-1", "1a2b-3c-4d5-a6e-7f8091a2b3c4"));
    EXPECT_EQ (requests[0].bodyText(), "{\r\n  \"message\": \"more tension\"\r\n}\r\n");

    EXPECT_EQ (r.statusCode, ChordBankStatus::ok);
    ASSERT_NE (r.bank, nullptr);
    EXPECT_EQ (r.bank->name, "more tension");
    EXPECT_EQ (mappedKeys (*r.bank), (std::vector<int> { 60, 61, 62 }));
}

// Sends both requests through the same replies, because their statuses and messages are not the
// same everywhere. A 409 gives status 6 for a new session but the general 5 for modify.
TEST_F (SessionRequestsTest, EveryOutcomeOfBothRequestsGivesItsStatusAndMessage)
{
    // Status and message stand in the table as plain values for each request, so a change to
    // either one, or a mix-up between the two requests, fails the row.
    struct Case
    {
        FakeReply reply;
        int newSessionStatus;
        const char* newSessionMessage;
        int modifyStatus;
        const char* modifyMessage;
    };

    // Stands for a connection that ends without any reply, which is reported as a stream that
    // could not be opened and not as a bad status.
    FakeReply dropped;
    dropped.dropConnection = true;

    // (A status below 100 cannot be produced over HTTP: curl refuses such a status line,
    // which makes it a stream that did not open.)
    const Case cases[] = {
        { { 402, "{}" },       2, "Not enough credits",                        2, "Not enough credits" },
        { { 428, "{}" },       7, "Not enough credits, please verify account", 7, "Not enough credits, please verify account" },
        { { 409, "{}" },       6, "Client is too old",                         5, "Failed to get a response from the server" },
        { { 500, threeChords }, 5, "Unexpected response from server: 500",     5, "Failed to get a response from the server" },
        { { 404, "{}" },       5, "Unexpected response from server: 404",      5, "Failed to get a response from the server" },
        { { 200, "<html>" },   5, "API response could not be parsed as JSON ", 5, "API response could not be parsed as JSON " },
        { dropped,             5, "Could not open input stream",               5, "Could not open HTTP stream" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.reply.status) + " " + c.reply.body + (c.reply.dropConnection ? " dropped" : ""));
        // Scripted anew in each round, so that both paths answer with the reply of the current
        // row.
        service.reply ("POST", "/api/sessions", c.reply);
        service.reply ("POST", "/api/sessions/s-1", c.reply);

        const auto n = newSession ("p");
        EXPECT_EQ (n.statusCode, c.newSessionStatus);
        EXPECT_EQ (n.message, juce::String (c.newSessionMessage));

        const auto m = modify ("s-1", "p");
        EXPECT_EQ (m.statusCode, c.modifyStatus);
        EXPECT_EQ (m.message, juce::String (c.modifyMessage));

        // No failure may hand on parts of the reply. The row with status 500 carries a complete
        // bank and a balance of 41 in its body, and neither may appear in the answer.
        for (const auto* r : { &n, &m })
        {
            EXPECT_EQ (r->bank, nullptr);
            EXPECT_EQ (r->credits, 0);
            EXPECT_TRUE (r->rawResponse.isEmpty());
        }
    }
}

// A missing "success" counts as false, but the rest of the reply is still read: the balance of 3
// and the single chord on key 60 are handed on. The missing id leaves the session id empty.
TEST_F (SessionRequestsTest, ReplyWithoutSuccessIsAFailedGenerationThatStillCarriesTheBank)
{
    service.reply ("POST", "/api/sessions", 200, R"({"chords": [{"name": "C", "notes": [60]}], "newCreditBalance": 3})");

    const auto r = newSession ("p");

    EXPECT_EQ (r.statusCode, ChordBankStatus::generationFailed);
    EXPECT_EQ (r.credits, 3);
    ASSERT_NE (r.bank, nullptr);
    EXPECT_TRUE (r.bank->sessionId.isEmpty());
    EXPECT_EQ (mappedKeys (*r.bank), (std::vector<int> { 60 }));
}

// Only one session request may run at a time, and new session and modify share the same busy flag,
// so each of them is refused while the other kind runs.
TEST_F (SessionRequestsTest, SecondRequestWhileOneRunsIsRefusedAtOnceAndNeverSent)
{
    service.reply ("POST", "/api/sessions", 200, threeChords, 600);
    service.reply ("POST", "/api/sessions/s-1", 200, threeChords);

    auto first = std::make_shared<std::optional<ChordBankResponse>>();
    client->startSessionFromChordBank ("first", nullptr, [first] (ChordBankResponse r) { *first = std::move (r); });

    // The request marks the client busy before it returns, so a request started right
    // after it, before its worker has even begun, is refused too.
    EXPECT_TRUE (client->requestInProgress.load());

    // A plain local captured by reference will do, as a refusal calls back before the call
    // returns. The size is checked below without pumping in between, which proves just that.
    std::vector<ChordBankResponse> refused;
    client->startSessionFromChordBank ("second", nullptr, [&refused] (ChordBankResponse r) { refused.push_back (std::move (r)); });
    client->modify ("s-1", "third", [&refused] (ChordBankResponse r) { refused.push_back (std::move (r)); });

    ASSERT_EQ (refused.size(), 2u);

    for (const auto& r : refused)
    {
        EXPECT_EQ (r.statusCode, ChordBankStatus::alreadyInProgress);
        EXPECT_EQ (r.message, "Another request is already in-progress.");
        EXPECT_EQ (r.bank, nullptr);
    }

    ASSERT_TRUE (pumpUntil ([&] { return first->has_value(); }));
    EXPECT_EQ ((*first)->statusCode, ChordBankStatus::ok);
    EXPECT_TRUE (pumpUntil ([&] { return ! client->requestInProgress.load(); }));

    // A refused request that had been sent after all would arrive through a worker, so the
    // requests are counted only when no worker is left.
    waitUntilRequestsEnd (*client);
    const auto requests = service.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].bodyText(), "{\r\n  \"message\": \"first\"\r\n}\r\n");

    // Once the first has ended, the next one runs.
    EXPECT_EQ (modify ("s-1", "fourth").statusCode, ChordBankStatus::ok);
}

// The missing token is found before the client marks itself busy. Otherwise a request tried before
// signing in would block those that come after it.
TEST_F (SessionRequestsTest, WithoutATokenNothingIsSentAndTheBusyFlagStaysClear)
{
    client->setApiToken ({});

    // Filled inside the two calls, like the refusals of a busy client, so no message loop is
    // needed before the size is checked.
    std::vector<ChordBankResponse> answers;
    client->startSessionFromChordBank ("p", nullptr, [&answers] (ChordBankResponse r) { answers.push_back (std::move (r)); });
    client->modify ("s-1", "p", [&answers] (ChordBankResponse r) { answers.push_back (std::move (r)); });

    ASSERT_EQ (answers.size(), 2u);

    for (const auto& r : answers)
    {
        EXPECT_EQ (r.statusCode, ChordBankStatus::notLoggedIn);
        EXPECT_EQ (r.message, "Not logged in (API token missing)");
    }

    EXPECT_FALSE (client->requestInProgress.load());
    waitUntilRequestsEnd (*client);
    EXPECT_TRUE (service.requests().empty());
}

// The check must not reserve the client: it neither sets the busy flag nor calls back when it
// allows a request. Setting the flag is left to the request itself.
TEST_F (SessionRequestsTest, TheGuardOnItsOwnOnlyChecks)
{
    std::vector<ChordBankResponse> answers;
    const APIClient::BankCallback collect = [&answers] (ChordBankResponse r) { answers.push_back (std::move (r)); };

    // Asked any number of times, it allows and leaves the client as it was.
    EXPECT_TRUE (client->checkCanRequest (collect));
    // A request may come without a callback, so the check has to accept an empty one as well.
    EXPECT_TRUE (client->checkCanRequest (nullptr));
    EXPECT_FALSE (client->requestInProgress.load());
    EXPECT_TRUE (answers.empty());

    // A real request after two checks shows that they left nothing behind that would refuse it.
    service.reply ("POST", "/api/sessions", 200, threeChords);
    EXPECT_EQ (newSession ("after the checks").statusCode, ChordBankStatus::ok);

    // Refusals answer the callback and change nothing either.
    client->requestInProgress = true;
    EXPECT_FALSE (client->checkCanRequest (collect));
    // Cleared by hand before the token is removed, so that the next refusal can only come from the
    // missing token. The two answers are compared in that order at the end.
    client->requestInProgress = false;
    client->setApiToken ({});
    EXPECT_FALSE (client->checkCanRequest (collect));
    EXPECT_FALSE (client->requestInProgress.load());

    ASSERT_EQ (answers.size(), 2u);
    EXPECT_EQ (answers[0].statusCode, ChordBankStatus::alreadyInProgress);
    EXPECT_EQ (answers[1].statusCode, ChordBankStatus::notLoggedIn);
}

TEST_F (SessionRequestsTest, AReplyThatNeverEndsEndsWithCannotConnectAfterTheTimeLimit)
{
    // Only the time limit can end these requests: no reply ever comes, or one stops
    // halfway through its body (past its headers, about 90 bytes, and well before the end
    // of its length) and is never finished.
    struct Case { const char* what; int stallAfterBytes; };
    const Case cases[] = { { "no reply", 0 }, { "a reply cut off in its body", 150 } };
    // Guards the second case. With about 90 bytes of headers, a stop after 150 bytes leaves some
    // 60 bytes of the body sent, so a body of more than 250 characters is sure to be incomplete.
    ASSERT_GT (juce::String (threeChords).length(), 250);

    // Both kinds of request use this limit. Without the shorter value each of the four runs would
    // wait for the much longer default.
    client->longRequestTimeoutMs = 1000;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        service.clear();
        FakeReply reply (200, threeChords);
        reply.stallAfterBytes = c.stallAfterBytes;
        service.reply ("POST", "/api/sessions", reply);
        service.reply ("POST", "/api/sessions/s-1", reply);

        for (const bool isModify : { false, true })
        {
            SCOPED_TRACE (isModify ? "modify" : "new session");

            const auto r = isModify ? modify ("s-1", "p") : newSession ("p");

            // A body cut off by the time limit must count as a lost connection. If the part
            // received were parsed, the answer would be a JSON error with status 5.
            EXPECT_EQ (r.statusCode, ChordBankStatus::cannotConnect);
            EXPECT_EQ (r.bank, nullptr);
            EXPECT_FALSE (client->requestInProgress.load());
        }
    }
}

// A request that cannot get a worker has already marked the client busy, so this path must clear
// the flag itself; no worker will ever do it.
TEST_F (SessionRequestsTest, ARequestWhoseWorkerCannotStartAnswersCannotConnectAndFreesTheClient)
{
    client->cancelAndWaitForWorkers();   // from here on no worker starts

    // The answer still comes through the callback on the message thread, as await() checks. If the
    // flag had stayed set, the modify that follows would be refused as already in progress.
    EXPECT_EQ (newSession ("p").statusCode, ChordBankStatus::cannotConnect);
    EXPECT_FALSE (client->requestInProgress.load());
    EXPECT_EQ (modify ("s-1", "p").statusCode, ChordBankStatus::cannotConnect);
    EXPECT_FALSE (client->requestInProgress.load());
    EXPECT_TRUE (service.requests().empty());
}

TEST (ParseSessionResponse, KeepsEveryChordInsideTheModelsLimits)
{
    // 70 chords from base 60: keys 60 to 127 take the first 68, the last two are kept
    // without a key (no wrap to the low keys).
    juce::StringArray chords;

    // Each chord carries its own index in its name and as its only note, which keeps all 70
    // distinct.
    for (int i = 0; i < 70; ++i)
        chords.add ("{\"name\": \"c" + juce::String (i) + "\", \"notes\": [" + juce::String (i) + "]}");

    const auto many = parseSessionResponse ("{\"success\": true, \"chords\": [" + chords.joinIntoString (",") + "]}", "n", 60);
    ASSERT_NE (many.bank, nullptr);
    ASSERT_EQ (many.bank->chords.size(), 70u);
    EXPECT_EQ (mappedKeys (*many.bank).size(), 68u);
    // Key 127 belongs to the chord with index 127 - 60 = 67, the 68th. The chords at 68 and 69
    // find no key left.
    EXPECT_EQ (many.bank->triggerMap[127], 67);

    // An entry of -1 means that no chord is on the key. Keys below the base must all be free, or
    // the last chords would have wrapped round.
    for (int k = 0; k < 60; ++k)
        EXPECT_EQ (many.bank->triggerMap[(size_t) k], -1) << k;

    // From the highest base the keys stop at 127 too.
    const auto fromTop = parseSessionResponse ("{\"chords\": [" + chords.joinIntoString (",") + "]}", "n", 81);
    // From base 81 there are 47 keys up to 127, so most of the 70 chords are without one.
    EXPECT_EQ (mappedKeys (*fromTop.bank).front(), 81);
    EXPECT_EQ (mappedKeys (*fromTop.bank).back(), 127);

    struct Case
    {
        const char* reply;
        size_t chords;
        std::vector<uint64_t> noteCounts;
    };

    // Malformed parts are dropped, not reported: notes beyond the tenth are cut, missing notes or
    // a number in their place give a chord without notes, and a reply without a chord array gives
    // an empty bank. The bank itself is never null.
    const Case cases[] = {
        { R"({"chords": [{"name": "x", "notes": [1,2,3,4,5,6,7,8,9,10,11,12]}]})", 1, { 10 } },
        { R"({"chords": [{"name": "x"}, {"name": "y", "notes": 5}]})",           2, { 0, 0 } },
        { R"({"chords": {"name": "x"}})",                                        0, {} },
        { R"({"success": true})",                                                0, {} },
        { R"([1, 2])",                                                           0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reply);
        const auto r = parseSessionResponse (c.reply, "n", 60);
        ASSERT_NE (r.bank, nullptr);
        // Fatal on purpose, as the loop below indexes the chords by the expected count.
        ASSERT_EQ (r.bank->chords.size(), c.chords);

        for (size_t i = 0; i < c.chords; ++i)
            EXPECT_EQ (r.bank->chords[i].noteCount, c.noteCounts[i]);
    }

    const auto first10 = parseSessionResponse (cases[0].reply, "n", 60);
    // The count of 10 alone would not tell which notes were kept. The tenth being 10 shows that
    // the first ten stay and 11 and 12 are cut.
    EXPECT_EQ (first10.bank->chords[0].notes[9], 10);
}

// Values of an unexpected JSON type are converted where possible and not rejected, since the rest
// of the reply is still useful.
TEST (ParseSessionResponse, ReadsStatusCreditsAndIdsOfAnyType)
{
    // The number 12 becomes the text "12", the text "true" counts as success, and a balance of
    // 1e12, far beyond 32 bits, is limited to the largest int32_t and does not wrap.
    const auto r = parseSessionResponse (R"({"id": 12, "success": "true", "newCreditBalance": 1e12, "rawResponse": "raw"})", "n", 60);
    EXPECT_EQ (r.statusCode, ChordBankStatus::ok);
    EXPECT_EQ (r.bank->sessionId, "12");
    EXPECT_EQ (r.credits, std::numeric_limits<int32_t>::max());
    EXPECT_EQ (r.rawResponse, "raw");

    // A reply without a balance gives 0 credits, the same value as a balance of 0.
    const auto failed = parseSessionResponse (R"({"success": false})", "n", 60);
    EXPECT_EQ (failed.statusCode, ChordBankStatus::generationFailed);
    EXPECT_EQ (failed.credits, 0);
}
