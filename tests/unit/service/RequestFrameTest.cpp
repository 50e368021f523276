/*
 * Tests the layer that turns a ServiceRequest into HTTP traffic: how the header block is built,
 * how a JSON body is framed, and how performRequest reports the outcome. Most tests register a
 * reply with a fake service, call performRequest directly on the test thread, and compare the
 * result and the recorded request with exact text. The result separates two things: opened says
 * whether a reply was obtained at all, and statusCode holds its status. The last test runs a
 * request on a RequestWorkers thread to show that cancelling ends it.
 */
#include "service/APIClient.h"
#include "service/RequestFrame.h"
#include "service/RequestWorkers.h"
#include "core/json/UntrustedJson.h"
#include "support/FakeChordService.h"
#include "support/RequestHeaders.h"

#include <gtest/gtest.h>

#include <atomic>

using testing_support::FakeChordService;
using testing_support::hangTimeoutMs;
using testing_support::FakeReply;
using testing_support::HeaderLines;
using testing_support::RecordedRequest;
using testing_support::ownHeaderLines;

namespace
{
    // The four header lines as they go out, given the exact "Authorization" and
    // "X-Orvel-InstallId" lines.
    HeaderLines fourHeaderLines (const std::string& authorizationLine, const std::string& installIdLine)
    {
        // The order matters, since the tests compare the lists as a whole. The two parameters are
        // complete lines, so a test can state exactly how an empty value looks on the wire.
        return { "Content-Type: application/json",
                 authorizationLine,
                 "X-Orvel-Version: 1.4.2",
                 installIdLine };
    }

    // The returned var takes shared ownership of the new object, so nobody has to delete it.
    // Properties keep the order in which they are set, which lets a test compare the JSON text.
    juce::var object (std::initializer_list<std::pair<const char*, juce::var>> properties)
    {
        auto* o = new juce::DynamicObject();

        for (auto& [name, value] : properties)
            o->setProperty (name, value);

        return o;
    }

    // The time limit of requests whose reply comes at once: it only catches a hang.
    constexpr int hangLimitMs = hangTimeoutMs;

    class RequestFrameTest : public ::testing::Test
    {
    protected:
        // A service that does not start fails here, and GoogleTest then skips the test body.
        void SetUp() override { ASSERT_TRUE (service.start()); }

        FakeChordService service;
    };
}

TEST (HeaderBlock, NameColonBlankValueLinesJoinedByCrLfInSetOrder)
{
    struct Case
    {
        const char* what;
        juce::StringPairArray headers;
        const char* expected;
    };

    // With the install id alone there is no Authorization line; with a token it goes second. The
    // last line has no CRLF after it. CR and LF are removed from values, not replaced by blanks:
    // "id\nX-Other: 2\r" becomes "idX-Other: 2".
    const Case cases[] = {
        { "sign-in", makeRequestHeaders ("0a1b-2c-4d5-a6f-0123456789ab"),
          "Content-Type: application/json\r\n"
          "X-Orvel-Version: 1.4.2\r\n"
          "X-Orvel-InstallId: 0a1b-2c-4d5-a6f-0123456789ab" },
        { "other requests", makeRequestHeaders ("tok-123", "id-9"),
          "Content-Type: application/json\r\n"
          "Authorization: Bearer tok-123\r\n"
          "X-Orvel-Version: 1.4.2\r\n"
          "X-Orvel-InstallId: id-9" },
        { "empty token and install id keep their lines", makeRequestHeaders ("", ""),
          "Content-Type: application/json\r\n"
          "Authorization: Bearer \r\n"
          "X-Orvel-Version: 1.4.2\r\n"
          "X-Orvel-InstallId: " },
        { "line breaks in values never start a line", makeRequestHeaders ("abc\r\nX-Injected: 1", "id\nX-Other: 2\r"),
          "Content-Type: application/json\r\n"
          "Authorization: Bearer abcX-Injected: 1\r\n"
          "X-Orvel-Version: 1.4.2\r\n"
          "X-Orvel-InstallId: idX-Other: 2" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (buildHeaderBlock (c.headers), c.expected);
    }
}

TEST_F (RequestFrameTest, GetSendsTheFourHeadersInOrderAndNoBody)
{
    // Registered by path alone, yet it must also answer the request below, whose target has a
    // query.
    service.reply ("GET", "/api/frame", 200, "plain reply");

    // apiUrl() already ends in "/api", so "/frame" arrives as "/api/frame". The query is part of
    // the recorded target.
    const auto result = performRequest (ServiceRequest::get (service.apiUrl() + "/frame?id-only=1",
                                                             makeRequestHeaders ("tok", "install-1"), hangLimitMs));

    EXPECT_TRUE (result.opened);
    EXPECT_EQ (result.statusCode, 200);
    EXPECT_EQ (result.body, "plain reply");

    const auto requests = service.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "GET");
    EXPECT_EQ (requests[0].target, "/api/frame?id-only=1");
    EXPECT_EQ (ownHeaderLines (requests[0]), fourHeaderLines ("Authorization: Bearer tok", "X-Orvel-InstallId: install-1"));
    EXPECT_EQ (requests[0].body.getSize(), 0u);
}

TEST_F (RequestFrameTest, PostSendsTheMultiLineJsonFollowedByCrLf)
{
    service.reply ("POST", "/api/frame", 201, "{}");

    const auto prompt = juce::String (juce::CharPointer_UTF8 ("jazz \"ii-V\" \xc3\xa9"));
    const auto body = object ({ { "prompt", prompt }, { "count", 3 } });
    const auto result = performRequest (ServiceRequest::post (service.apiUrl() + "/frame",
                                                              makeRequestHeaders ("tok", "install-1"), body, hangLimitMs));

    EXPECT_TRUE (result.opened);
    // The status is passed on as it came; a 201 is not turned into 200.
    EXPECT_EQ (result.statusCode, 201);

    const auto requests = service.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "POST");
    EXPECT_EQ (requests[0].target, "/api/frame");
    EXPECT_EQ (ownHeaderLines (requests[0]), fourHeaderLines ("Authorization: Bearer tok", "X-Orvel-InstallId: install-1"));
    // The CRLF after the closing brace is part of the body, in addition to those between its
    // lines.
    EXPECT_EQ (requests[0].bodyText(), "{\r\n  \"prompt\": \"jazz \\\"ii-V\\\" \\u00e9\",\r\n  \"count\": 3\r\n}\r\n");
}

TEST_F (RequestFrameTest, ReplyTextIsReadOnlyForTheStatusesThatNeedIt)
{
    service.reply ("GET", "/api/frame", 402, "refused");

    auto request = ServiceRequest::get (service.apiUrl() + "/frame", makeRequestHeaders ("t", "i"), hangLimitMs);
    // Gets the status before the body is read. For 402 it returns false, so the text "refused"
    // must not appear in the result, although the request still counts as opened.
    request.needsBody = [] (int status) { return status == 200; };

    const auto result = performRequest (request);

    EXPECT_TRUE (result.opened);
    EXPECT_EQ (result.statusCode, 402);
    EXPECT_TRUE (result.body.isEmpty());
}

TEST_F (RequestFrameTest, AReplyIsReadUpToOneByteBeyondTheLargestTheReadersAccept)
{
    const std::string head = "{\"pad\": \"";
    // The reply is 11 bytes longer than the limit: 9 in the head, maxReplyBytes of padding and 2
    // at the end. It therefore goes well past the point where reading has to stop.
    service.reply ("GET", "/api/large", 200, head + std::string (JsonLimits::maxReplyBytes, 'x') + "\"}");
    service.reply ("GET", "/api/small", 200, "{\"a\": 1}");

    const auto large = performRequest (ServiceRequest::get (service.apiUrl() + "/large", makeRequestHeaders ("t", "i"), hangLimitMs));
    const auto small = performRequest (ServiceRequest::get (service.apiUrl() + "/small", makeRequestHeaders ("t", "i"), hangLimitMs));

    EXPECT_EQ (large.statusCode, 200);
    // The one byte beyond the limit lets a reader tell a reply that is too long from one that just
    // fits. The text is plain ASCII, so bytes and characters agree. The small reply shows that
    // shorter ones come through whole.
    EXPECT_EQ ((size_t) large.body.getNumBytesAsUTF8(), JsonLimits::maxReplyBytes + 1);
    EXPECT_TRUE (large.body.startsWith (head));
    EXPECT_EQ (small.body, "{\"a\": 1}");
}

TEST_F (RequestFrameTest, FollowsUpToFiveRedirects)
{
    // /api/hop1 -> /api/hop2 -> ... -> /api/hop6 -> /api/end
    for (int i = 1; i <= 6; ++i)
    {
        FakeReply redirect;
        redirect.status = 302;
        // Each hop points to the next, and hop6 to the end: starting at hop2 takes five redirects
        // (hop3, hop4, hop5, hop6, end), starting at hop1 takes six.
        redirect.headers = { { "Location", i < 6 ? "/api/hop" + juce::String (i + 1) : juce::String ("/api/end") } };
        service.reply ("GET", "/api/hop" + juce::String (i), redirect);
    }

    service.reply ("GET", "/api/end", 200, "arrived");

    const auto headers = makeRequestHeaders ("t", "i");
    const auto fiveHops = performRequest (ServiceRequest::get (service.apiUrl() + "/hop2", headers, hangLimitMs));

    EXPECT_TRUE (fiveHops.opened);
    EXPECT_EQ (fiveHops.statusCode, 200);
    EXPECT_EQ (fiveHops.body, "arrived");

    const auto sixHops = performRequest (ServiceRequest::get (service.apiUrl() + "/hop1", headers, hangLimitMs));

    // Beyond the fifth redirect the request fails as a whole; the caller does not get the 302 as a
    // result.
    EXPECT_FALSE (sixHops.opened);
}

TEST_F (RequestFrameTest, StreamDoesNotOpenWhenNothingListensOrTheConnectionDrops)
{
    service.dropConnection ("POST", "/api/frame");

    const auto headers = makeRequestHeaders ("t", "i");
    const auto body = object ({ { "a", 1 } });

    // One request finds nobody listening, the other is accepted and then loses its connection.
    // Callers see the same for both: not opened, status 0.
    const auto refused = performRequest (ServiceRequest::post (FakeChordService::unreachableBaseUrl() + "/api/frame", headers, body, hangLimitMs));
    const auto dropped = performRequest (ServiceRequest::post (service.apiUrl() + "/frame", headers, body, hangLimitMs));

    EXPECT_FALSE (refused.opened);
    EXPECT_EQ (refused.statusCode, 0);
    EXPECT_FALSE (dropped.opened);
    EXPECT_EQ (dropped.statusCode, 0);
    // Only the dropped request reached the service, and it did so once: a POST whose connection
    // breaks is not sent again.
    EXPECT_EQ (service.requests().size(), 1u);
}

TEST_F (RequestFrameTest, TimeLimitEndsAWaitForAReplyThatDoesNotCome)
{
    // No reply ever comes, so only the time limit can end the wait.
    service.stall ("GET", "/api/slow");

    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto result = performRequest (ServiceRequest::get (service.apiUrl() + "/slow", makeRequestHeaders ("t", "i"), 1000));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    EXPECT_FALSE (result.opened);
    // Shows that the request really waited and did not fail at once for another reason. The bound
    // is a little under the limit of 1000 ms to allow for timer differences.
    EXPECT_GE (elapsed, 900.0);
}

TEST_F (RequestFrameTest, LineBreaksInTokenOrInstallIdAddNoHeaderLines)
{
    service.reply ("GET", "/api/frame", 200, "{}");

    // The same rule as in the header block test, but checked on what the service receives: the
    // text after the removed break stays part of the value.
    const auto result = performRequest (ServiceRequest::get (service.apiUrl() + "/frame",
                                                             makeRequestHeaders ("tok\r\nX-Injected: 1", "id\nX-Other: 2"), hangLimitMs));
    ASSERT_TRUE (result.opened);

    const auto requests = service.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (ownHeaderLines (requests[0]), fourHeaderLines ("Authorization: Bearer tokX-Injected: 1", "X-Orvel-InstallId: idX-Other: 2"));
    // Looked up by name as well, because ownHeaderLines could in principle leave out a line it
    // does not know.
    EXPECT_FALSE (requests[0].hasHeader ("X-Injected"));
    EXPECT_FALSE (requests[0].hasHeader ("X-Other"));
}

TEST_F (RequestFrameTest, EmptyValuesAreStillSent)
{
    service.reply ("GET", "/api/frame", 200, "{}");

    ASSERT_TRUE (performRequest (ServiceRequest::get (service.apiUrl() + "/frame", makeRequestHeaders ("", ""), hangLimitMs)).opened);

    // "Bearer " keeps its blank; the empty install id goes out in curl's one form of an
    // empty header, the name and the colon.
    const auto requests = service.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (ownHeaderLines (requests[0]), fourHeaderLines ("Authorization: Bearer ", "X-Orvel-InstallId:"));
}

TEST_F (RequestFrameTest, CancellingAWorkerEndsItsWaitingRequestPromptly)
{
    // No reply ever comes: the wait ends by the cancel, or by the request's time limit
    // of minutes, long after the test has taken it for hung.
    service.stall ("POST", "/api/sessions");

    // Both flags start at the value that fails the test, so the checks at the end pass only if the
    // job has run to its end and reported a request that did not open.
    std::atomic<bool> finished { false };
    std::atomic<bool> opened { true };
    RequestWorkers workers;

    const auto request = ServiceRequest::post (service.apiUrl() + "/sessions", makeRequestHeaders ("t", "i"),
                                               object ({ { "prompt", "x" } }), RequestTimeouts::longDefaultMs);

    // Passing the worker to performRequest ties the request to it; that is how a cancel reaches a
    // call that is blocked waiting for its reply.
    ASSERT_TRUE (workers.launch ("request", [&] (RequestWorker& worker)
    {
        opened = performRequest (request, &worker).opened;
        finished = true;
    }));

    // The cancel has to hit a request already under way. Without this wait it could come before
    // the job has sent anything, and the test would prove nothing about waiting requests.
    ASSERT_TRUE (service.waitForRequests (1));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    // Returns only after the job has ended, so finished and opened have their final values below.
    workers.cancelAndWait();
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    EXPECT_TRUE (finished);
    EXPECT_FALSE (opened);
    EXPECT_LT (elapsed, (double) hangTimeoutMs);
    // Keeps the check above meaningful: if the request's own limit were shorter than the hang
    // limit, the wait could end by timeout and still pass as a prompt cancel.
    static_assert (RequestTimeouts::longDefaultMs > hangTimeoutMs);
}
