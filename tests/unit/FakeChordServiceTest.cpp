/*
 * Checks the scripted HTTP service that other tests run against: which reply a request gets and
 * what is recorded of it. Both tests start a service of their own, script replies, send requests
 * and read back the record. The first goes through performRequest; the second writes raw bytes to
 * a socket, so the recorded lines can be compared with exactly what was sent.
 */
#include "service/RequestFrame.h"
#include "support/FakeChordService.h"

#include <gtest/gtest.h>

using testing_support::FakeChordService;

// The fake service is shared by every test of the service client; these pin down the
// scripting rules its header promises.
TEST (FakeChordService, AnswersByMethodAndPathInTurnAndUnscriptedWith404)
{
    FakeChordService service;
    ASSERT_TRUE (service.start());

    service.replySequence ("GET", "/api/packs", { { 500 }, { 200, "second" } });
    service.reply ("GET", "/api/packs?id-only=1", 200, "ids");

    const auto get = [&] (const juce::String& target)
    {
        const auto r = performRequest (ServiceRequest::get (service.baseUrl() + target, makeRequestHeaders ("t", "i"), 5000));
        return juce::String (r.statusCode) + " " + r.body;
    };

    // An exact target wins over its path: the id-only request gets its own reply and uses up
    // nothing of the sequence. The other=1 query has no script, so it takes the path's second
    // reply, which, being the last, is given again to the next request.
    EXPECT_EQ (get ("/api/packs"), "500 ");
    EXPECT_EQ (get ("/api/packs?id-only=1"), "200 ids");
    EXPECT_EQ (get ("/api/packs?other=1"), "200 second");
    EXPECT_EQ (get ("/api/packs"), "200 second");
    EXPECT_EQ (get ("/api/nothing"), "404 " + juce::String (FakeChordService::unscriptedBodyPrefix) + "GET /api/nothing");

    ASSERT_TRUE (service.waitForRequests (5, 1000));
    EXPECT_EQ (service.requests().size(), 5u);

    service.clear();

    EXPECT_TRUE (service.requests().empty());
    // clear() drops the scripts as well as the records. One request has arrived since, so waiting
    // for two runs into its 100 ms limit.
    EXPECT_EQ (get ("/api/packs"), "404 " + juce::String (FakeChordService::unscriptedBodyPrefix) + "GET /api/packs");
    EXPECT_FALSE (service.waitForRequests (2, 100));
}

TEST (FakeChordService, RecordsHeaderLinesByteForByte)
{
    FakeChordService service;
    ASSERT_TRUE (service.start());
    service.reply ("GET", "/api/raw", 200, "ok");

    const std::vector<std::string> lines { "Host: 127.0.0.1",
                                           "Authorization: Bearer ",
                                           "X-Orvel-InstallId:",
                                           "X-Tight:value",
                                           "X-Wide:  value \t",
                                           "X-Utf8: caf\xc3\xa9",
                                           "Content-Length: 0" };
    std::string request = "GET /api/raw HTTP/1.1\r\n";

    for (auto& line : lines)
        request += line + "\r\n";

    request += "\r\n";

    juce::StreamingSocket socket;
    ASSERT_TRUE (socket.connect ("127.0.0.1", service.port(), 5000));
    ASSERT_EQ (socket.write (request.data(), (int) request.size()), (int) request.size());
    ASSERT_TRUE (service.waitForRequests (1));

    const auto requests = service.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].headerLines, lines);
    // The lookup ignores case but returns the line as sent. A header with an empty value counts as
    // present; a mere prefix of a name does not match.
    EXPECT_EQ (requests[0].headerLine ("authorization"), "Authorization: Bearer ");
    EXPECT_TRUE (requests[0].hasHeader ("X-Orvel-InstallId"));
    EXPECT_FALSE (requests[0].hasHeader ("X-Orvel"));
}
