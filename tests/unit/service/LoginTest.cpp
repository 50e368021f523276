/*
 * Checks the client's sign-in call from both ends: the HTTP request that reaches a fake local
 * service, and the LoginResponse built from the scripted reply. A test first tells the service how
 * to answer the login path, then calls login, then reads the recorded requests or the returned
 * fields. The fixture gives each of its tests a fresh service and client, so request counts start
 * from zero. The last test needs no server and hands JSON text straight to parseLoginResponse.
 */
#include "service/APIClient.h"
#include "support/FakeChordService.h"
#include "support/RequestHeaders.h"

#include <gtest/gtest.h>

#include <limits>

using testing_support::FakeChordService;
using testing_support::HeaderLines;
using testing_support::RecordedRequest;
using testing_support::ownHeaderLines;

namespace
{
    constexpr const char* loginPath = "/account/api/v1/login";
    // Compared in full with the client's error text, so the two have to change together.
    constexpr const char* unexpected = "Got an unepxected response from server";

    class LoginTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
            // null client.
            ASSERT_TRUE (service.start());
            client = std::make_unique<APIClient> (service.apiUrl(), service.accountUrl());
            client->installId = "3f2a-9c-4b1-a7e-5d60c1e2f3a4";
        }

        // A failed sign-in must leave the other fields empty, even when the reply carried a usable
        // token, credits and username.
        void expectFailure (const LoginResponse& r, const char* text)
        {
            EXPECT_FALSE (r.success);
            EXPECT_EQ (r.error, text);
            EXPECT_TRUE (r.token.isEmpty());
            EXPECT_EQ (r.credits, 0);
            EXPECT_TRUE (r.username.isEmpty());
        }

        // Members are destroyed in reverse order, so the client goes before the service it talks
        // to.
        FakeChordService service;
        std::unique_ptr<APIClient> client;
    };
}

TEST_F (LoginTest, PostsTheCredentialsWithThreeHeadersAndNoAuthorization)
{
    // Gives the client a token, so that the missing Authorization header shows that login leaves
    // it out and not that there was none to send.
    client->setApiToken ("an-old-token");
    service.reply ("POST", loginPath, 200, R"({"token":"t"})");

    client->login ("ann@example.com", "pa\"ss word");

    const auto requests = service.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "POST");
    EXPECT_EQ (requests[0].target, loginPath);
    EXPECT_EQ (ownHeaderLines (requests[0]), (HeaderLines { "Content-Type: application/json",
                                                            "X-Orvel-Version: 1.4.2",
                                                            "X-Orvel-InstallId: 3f2a-9c-4b1-a7e-5d60c1e2f3a4" }));
    EXPECT_FALSE (requests[0].hasHeader ("Authorization"));
    // Compared byte for byte: CRLF line ends, two-space indent, a final line break and the escaped
    // quote in the password. Different JSON formatting would fail here even with equal values.
    EXPECT_EQ (requests[0].bodyText(), "{\r\n  \"email\": \"ann@example.com\",\r\n  \"password\": \"pa\\\"ss word\"\r\n}\r\n");
}

TEST_F (LoginTest, EmptyCredentialsAndInstallIdAreSentAsTheyAre)
{
    client->installId.clear();
    service.reply ("POST", loginPath, 404, "");

    // The single recorded request below shows that empty credentials are not stopped in the
    // client; the refusal comes from the 404.
    expectFailure (client->login ({}, {}), "Incorrect username or password");

    const auto requests = service.requests();
    ASSERT_EQ (requests.size(), 1u);
    // curl's form of a header with an empty value: the name and the colon.
    EXPECT_EQ (requests[0].headerLine ("X-Orvel-InstallId"), "X-Orvel-InstallId:");
    EXPECT_EQ (requests[0].bodyText(), "{\r\n  \"email\": \"\",\r\n  \"password\": \"\"\r\n}\r\n");
}

TEST_F (LoginTest, OutcomeFollowsTheStatusThenTheReply)
{
    struct Case
    {
        int status;
        std::string body;
        const char* error;          // nullptr: a success
        // This field and the two after it are read for successes only. Rows with an error go
        // through expectFailure, which has its own empty values.
        const char* token;
        int credits;
        const char* username;
    };

    // Paired with 404, 500 and 101 as well, to show that those statuses decide the outcome before
    // a valid body is looked at.
    const std::string fullReply = R"({"token":"tk-1","user":{"aiChordsCredits":17,"username":"ann"}})";

    // Outside those statuses the token decides: 403 with a token succeeds, while 200 without one,
    // or with an empty one, fails. User data is optional, so tk-2 yields 0 credits and no name,
    // and credits sent as the string "42" are read as 42.
    const Case cases[] = {
        { 404, fullReply,                                  "Incorrect username or password", "", 0, "" },
        { 500, fullReply,                                  "Server Error", "", 0, "" },
        { 503, "down",                                     "Server Error", "", 0, "" },
        { 101, fullReply,                                  "Could not connect to server", "", 0, "" },
        { 200, "<html>not json</html>",                    unexpected, "", 0, "" },
        { 200, "",                                         unexpected, "", 0, "" },
        { 401, R"({"error":"Invalid credentials"})",       unexpected, "", 0, "" },
        { 200, R"({"error":"Invalid credentials"})",       unexpected, "", 0, "" },
        { 200, R"({"token":"","user":{"username":"x"}})",  unexpected, "", 0, "" },
        { 200, R"(["token"])",                             unexpected, "", 0, "" },
        { 200, fullReply,                                  nullptr, "tk-1", 17, "ann" },
        { 403, fullReply,                                  nullptr, "tk-1", 17, "ann" },
        { 200, R"({"token":"tk-2"})",                      nullptr, "tk-2", 0, "" },
        { 200, R"({"token":"tk-3","user":{"aiChordsCredits":"42"}})", nullptr, "tk-3", 42, "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.status) + " " + c.body);
        service.reply ("POST", loginPath, c.status, c.body);

        const auto r = client->login ("ann", "pw");

        if (c.error != nullptr)
        {
            expectFailure (r, c.error);
        }
        else
        {
            EXPECT_TRUE (r.success);
            EXPECT_EQ (r.token, c.token);
            EXPECT_EQ (r.credits, c.credits);
            EXPECT_EQ (r.username, c.username);
            EXPECT_TRUE (r.error.isEmpty());
        }
    }

    // One request per row, 14 in all, so no status makes the client retry or skip the call.
    EXPECT_EQ (service.requests().size(), std::size (cases));
}

TEST_F (LoginTest, NoStreamWhenNothingListens)
{
    // The first address still works and only the account address is dead, so the failure shows
    // that login uses the second one.
    APIClient unreachable (service.apiUrl(), FakeChordService::unreachableBaseUrl());

    expectFailure (unreachable.login ("ann", "pw"), "Failed to open http stream");
}

TEST_F (LoginTest, NoStreamWhenTheConnectionDrops)
{
    service.dropConnection ("POST", loginPath);

    expectFailure (client->login ("ann", "pw"), "Failed to open http stream");
    // The request did arrive before the connection dropped, and it is not sent again. The caller
    // sees the same error as when nothing listens.
    EXPECT_EQ (service.requests().size(), 1u);
}

TEST_F (LoginTest, SignInChangesNoFieldOfTheClient)
{
    // The new token travels in the response alone. A caller that wants later requests to use it
    // has to pass it to setApiToken.
    client->setApiToken ("kept");
    service.reply ("POST", loginPath, 200, R"({"token":"new-token"})");

    EXPECT_EQ (client->login ("ann", "pw").token, "new-token");

    EXPECT_EQ (client->getApiToken(), "kept");
    EXPECT_EQ (client->installId, "3f2a-9c-4b1-a7e-5d60c1e2f3a4");
}

TEST (ParseLoginResponse, CreditsOutsideTheIntRangeSaturate)
{
    constexpr auto highest = std::numeric_limits<int>::max();
    constexpr auto lowest = std::numeric_limits<int>::min();

    // The int range ends at 2147483647, so 1e10 becomes that value, as does 99999999999 whether
    // sent as number or string, and -1e300 becomes the lowest int. Fractions are cut, not rounded:
    // 12.9 gives 12.
    const std::pair<const char*, int> cases[] = {
        { R"({"token":"t","user":{"aiChordsCredits":1e10}})", highest },
        { R"({"token":"t","user":{"aiChordsCredits":-1e300}})", lowest },
        { R"({"token":"t","user":{"aiChordsCredits":99999999999}})", highest },
        { R"({"token":"t","user":{"aiChordsCredits":"99999999999"}})", highest },
        { R"({"token":"t","user":{"aiChordsCredits":12.9}})", 12 },
        { R"({"token":"t","user":{"aiChordsCredits":"-7"}})", -7 },
    };

    for (auto& [text, credits] : cases)
    {
        SCOPED_TRACE (text);
        const auto r = parseLoginResponse (text);
        EXPECT_TRUE (r.success);
        EXPECT_EQ (r.credits, credits);
    }
}
