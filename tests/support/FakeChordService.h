#pragma once

#include "TestEnvironment.h"

#include <juce_core/juce_core.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace testing_support
{

using HeaderList = std::vector<std::pair<juce::String, juce::String>>;

// One request as the fake service received it.
struct RecordedRequest
{
    juce::String method;                   // "GET", "POST", ...
    juce::String target;                   // path and query as sent, e.g. "/api/packs?id-only=1"
    std::vector<std::string> headerLines;  // every header line in order, byte for byte, without its CR LF
    juce::MemoryBlock body;                // the exact body bytes
    double arrivedMs = 0;                  // when it arrived, on the clock of
                                           // juce::Time::getMillisecondCounterHiRes

    // The first header line whose name (before the colon, any case) is `name`, exactly
    // as sent; empty when there is none.
    std::string headerLine (const std::string& name) const;
    bool hasHeader (const std::string& name) const;

    // The body bytes as they came, in a std::string.
    std::string bodyText() const { return std::string (static_cast<const char*> (body.getData()), body.getSize()); }
};

// A scripted reply of the fake service.
struct FakeReply
{
    FakeReply() = default;
    FakeReply (int statusCode, std::string replyBody = {}, int delay = 0)
        : status (statusCode), body (std::move (replyBody)), delayMs (delay) {}

    int status = 200;
    std::string body;                           // sent as is
    int delayMs = 0;                            // waited after the request arrived
    bool dropConnection = false;                // close after the delay without answering
    bool held = false;                          // answered only once release() was called
    long long stallAfterBytes = -1;             // when 0 or more: send only that many bytes of
                                                // the reply (status line and headers included),
                                                // then nothing more, keeping the connection open
                                                // until the service stops; 0 never answers
    juce::String contentType { "application/json" };
    HeaderList headers;                         // extra reply headers, e.g. "Location"
};

// A loopback stand-in for the chord service (tests/fake_service/fake_chord_service.py),
// run as a child process of the test on 127.0.0.1 and a port the system picks.
//
// It answers every path, so both base addresses of the service point at it:
// accountUrl() ("http://127.0.0.1:PORT/account") and apiUrl() (".../api"). It records
// every request whole and answers as scripted per method and path; a request nothing
// is scripted for gets 404 with a body starting with unscriptedBodyPrefix.
//
//     testing_support::FakeChordService service;
//     ASSERT_TRUE (service.start());
//     service.reply ("POST", "/account/api/v1/login", 200, R"({"token":"t"})");
//     service.reply ("GET", "/api/packs", 200, "{}", 2000);            // answers after 2 s
//     service.dropConnection ("POST", "/api/sessions");                 // closes, no answer
//     FakeReply held (200, "{}"); held.held = true;                      // answers after
//     service.reply ("POST", "/api/sessions/s1", held);                  //   service.release()
//     service.stall ("POST", "/api/sessions");                          // never answers
//     service.replySequence ("GET", "/api/packs?id-only=1", { { 500 }, { 200, "{}" } });
//
//     APIClient client (service.apiUrl(), service.accountUrl());
//     ...
//     ASSERT_TRUE (service.waitForRequests (1));
//     auto requests = service.requests();
//     EXPECT_EQ (requests[0].headerLine ("X-Orvel-Version"), "X-Orvel-Version: 1.4.2");
//
// A path given with a query matches only that target; a path without one matches any
// query unless a fuller match is scripted. Scripting a path again replaces its replies.
//
// The service stops in stop() or the destructor, and also on its own when the test
// process ends (its control channel closes), so no server outlives a test.
class FakeChordService
{
public:
    static constexpr const char* unscriptedBodyPrefix = "fake-chord-service: nothing scripted for ";

    FakeChordService() = default;
    ~FakeChordService();

    // Starts the server; false (with a test failure added) when it cannot.
    bool start();
    void stop();
    bool isRunning() const { return pid > 0; }

    int port() const { return portNumber; }
    juce::String baseUrl() const;      // "http://127.0.0.1:PORT"
    juce::String accountUrl() const;   // baseUrl() + "/account"
    juce::String apiUrl() const;       // baseUrl() + "/api"

    // Every request of this method and path gets this reply.
    void reply (const juce::String& method, const juce::String& path, int status,
                std::string body = {}, int delayMs = 0);
    void reply (const juce::String& method, const juce::String& path, const FakeReply& reply);

    // The replies in turn; the last one answers every later request.
    void replySequence (const juce::String& method, const juce::String& path, const std::vector<FakeReply>& replies);

    // Requests of this method and path get no answer: the connection is closed.
    void dropConnection (const juce::String& method, const juce::String& path, int delayMs = 0);

    // Requests of this method and path get no answer and their connections stay open,
    // until the service stops.
    void stall (const juce::String& method, const juce::String& path);

    // Every request received so far, in the order they arrived.
    std::vector<RecordedRequest> requests();

    // Waits until at least n requests have arrived; false when they had not after
    // timeoutMs.
    bool waitForRequests (size_t n, int timeoutMs = hangTimeoutMs);

    // Lets the held replies go, those waiting and those to come.
    void release();

    // Forgets the recorded requests and every scripted reply, and holds held replies again.
    void clear();

    // "http://127.0.0.1:PORT" for a port that was just bound and released, where
    // nothing listens: a request there never opens.
    static juce::String unreachableBaseUrl();

private:
    void stopLocked();
    // Sends a command, with data that follows its line, and returns the answer.
    juce::var command (const juce::var& message, const std::string& followingData = {},
                       int timeoutMs = hangTimeoutMs);
    bool writeAll (const std::string& data);
    bool readLine (juce::String& line, int timeoutMs);

    std::mutex lock;
    int pid = -1;
    int channel = -1;
    int portNumber = 0;
    std::string pending;

    JUCE_DECLARE_NON_COPYABLE (FakeChordService)
};

} // namespace testing_support
