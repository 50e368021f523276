/*
 * Pins down the scripting, recording and stalling behaviour of the fake service that other tests
 * build on. Ordinary requests go through performRequest; where exact bytes matter, a raw socket is
 * used so that no HTTP client can alter what is sent or hide how the reply ends. Replies are
 * scripted before the request that needs them, and waitForRequests() comes before the record is
 * read.
 */
#include "service/RequestFrame.h"
#include "support/FakeChordService.h"

#include <gtest/gtest.h>

using testing_support::FakeChordService;
using testing_support::FakeReply;
using testing_support::hangTimeoutMs;

// The fake service is shared by every test of the service client; these pin down the
// scripting rules its header promises.
TEST (FakeChordService, AnswersByMethodAndPathInTurnAndUnscriptedWith404)
{
    FakeChordService service;
    ASSERT_TRUE (service.start());

    // A script for the exact target wins over one for the bare path. So "?id-only=1" gets "ids"
    // without using a turn of the sequence, while "?other=1" falls back to the path and takes its
    // second reply. The last reply of a sequence then repeats.
    service.replySequence ("GET", "/api/packs", { { 500 }, { 200, "second" } });
    service.reply ("GET", "/api/packs?id-only=1", 200, "ids");

    // Status and body are joined by a space, so an empty body leaves a trailing one: "500 ".
    const auto get = [&] (const juce::String& target)
    {
        const auto r = performRequest (ServiceRequest::get (service.baseUrl() + target, makeRequestHeaders ("t", "i"), hangTimeoutMs));
        return juce::String (r.statusCode) + " " + r.body;
    };

    EXPECT_EQ (get ("/api/packs"), "500 ");
    EXPECT_EQ (get ("/api/packs?id-only=1"), "200 ids");
    EXPECT_EQ (get ("/api/packs?other=1"), "200 second");
    EXPECT_EQ (get ("/api/packs"), "200 second");
    EXPECT_EQ (get ("/api/nothing"), "404 " + juce::String (FakeChordService::unscriptedBodyPrefix) + "GET /api/nothing");

    // The unscripted request is recorded too, which makes five.
    ASSERT_TRUE (service.waitForRequests (5));
    EXPECT_EQ (service.requests().size(), 5u);

    service.clear();

    EXPECT_TRUE (service.requests().empty());
    EXPECT_EQ (get ("/api/packs"), "404 " + juce::String (FakeChordService::unscriptedBodyPrefix) + "GET /api/packs");
    // clear() emptied the record as well as the scripts, and one request has come since, so
    // waiting for two runs out after 100 ms.
    EXPECT_FALSE (service.waitForRequests (2, 100));
}

TEST (FakeChordService, RecordsHeaderLinesByteForByte)
{
    FakeChordService service;
    ASSERT_TRUE (service.start());
    service.reply ("GET", "/api/raw", 200, "ok");

    // Spacing a parser might tidy away: a value that is a word and a trailing space, no value at
    // all, no space after the colon, a trailing tab, and bytes outside ASCII.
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
    ASSERT_TRUE (socket.connect ("127.0.0.1", service.port(), hangTimeoutMs));
    ASSERT_EQ (socket.write (request.data(), (int) request.size()), (int) request.size());
    ASSERT_TRUE (service.waitForRequests (1));

    const auto requests = service.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].headerLines, lines);
    // The lookup ignores case but returns the line as it was sent. A header with an empty value
    // still counts as present, and the beginning of a name does not match.
    EXPECT_EQ (requests[0].headerLine ("authorization"), "Authorization: Bearer ");
    EXPECT_TRUE (requests[0].hasHeader ("X-Orvel-InstallId"));
    EXPECT_FALSE (requests[0].hasHeader ("X-Orvel"));
}

TEST (FakeChordService, SendsLargeBodiesWholeAndStallsWhereTold)
{
    FakeChordService service;
    ASSERT_TRUE (service.start());

    // The size is 7 bytes past a round 3 MiB, so the body does not end on a block boundary. The
    // pattern runs through printable characters, and its i / 93 term shifts it along the way, so a
    // lost or repeated block shows up in the comparison.
    std::string body (3 * 1024 * 1024 + 7, ' ');

    for (size_t i = 0; i < body.size(); ++i)
        body[i] = (char) ('!' + (i * 7 + i / 93) % 94);

    FakeReply cut (200, body);
    // The limit counts from the first byte of the status line, not of the body.
    cut.stallAfterBytes = 100;
    service.reply ("GET", "/api/large", 200, body);
    service.reply ("GET", "/api/cut", cut);

    const auto before = juce::Time::getMillisecondCounterHiRes();
    const auto large = performRequest (ServiceRequest::get (service.baseUrl() + "/api/large", makeRequestHeaders ("t", "i"), hangTimeoutMs));
    const auto after = juce::Time::getMillisecondCounterHiRes();

    EXPECT_EQ (large.statusCode, 200);
    EXPECT_TRUE (large.body.toStdString() == body);

    // When it arrived, on the test's clock.
    auto requests = service.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_GE (requests[0].arrivedMs, before);
    EXPECT_LE (requests[0].arrivedMs, after);

    // The first 100 bytes of the reply and then nothing, until the service stops and
    // the connection closes.
    juce::StreamingSocket socket;
    ASSERT_TRUE (socket.connect ("127.0.0.1", service.port(), hangTimeoutMs));
    const std::string request = "GET /api/cut HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_EQ (socket.write (request.data(), (int) request.size()), (int) request.size());
    ASSERT_TRUE (service.waitForRequests (2));

    std::string head;
    char buffer[4096];

    // TCP may deliver the 100 bytes in several pieces, so reading goes on until they are all
    // there.
    while (head.size() < 100)
    {
        ASSERT_EQ (socket.waitUntilReady (true, hangTimeoutMs), 1);
        const auto n = socket.read (buffer, (int) sizeof (buffer), false);
        ASSERT_GT (n, 0);
        head.append (buffer, (size_t) n);
    }

    service.stop();

    // Reading on until the connection closes catches any byte sent after the stall; the size check
    // below would then exceed 100.
    for (;;)
    {
        ASSERT_EQ (socket.waitUntilReady (true, hangTimeoutMs), 1);
        const auto n = socket.read (buffer, (int) sizeof (buffer), false);

        if (n <= 0)
            break;

        head.append (buffer, (size_t) n);
    }

    EXPECT_EQ (head.size(), 100u);
    // rfind from position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ (head.rfind ("HTTP/1.1 200 OK\r\n", 0), 0u);
}
