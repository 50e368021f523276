// The request workers of the chord-service client: their threads, and what happens when
// a request is cancelled or its client destroyed while the worker is still connecting or
// reading. Run under ThreadSanitizer and AddressSanitizer as well: there a worker that
// reads what the cancelling thread has freed is an error report, not a lucky run.

#include "service/APIClient.h"
#include "support/FakeChordService.h"
#include "support/ProcessThreads.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace testing_support;

namespace
{
    // Where the client's workers are when it is destroyed.
    enum class Moment
    {
        starting,      // just launched: making their streams, connecting
        waiting,       // their requests arrived; no reply comes
        reading,       // inside a long reply that stops coming halfway
    };

    struct Calls
    {
        std::atomic<int> count { 0 };
    };

    std::unique_ptr<APIClient> makeClient (FakeChordService& service)
    {
        auto client = std::make_unique<APIClient> (service.apiUrl(), service.accountUrl());
        client->setApiToken ("tok-cancel");
        client->installId = "0000-11-4222-a33-444444444444";
        return client;
    }

    // Every request path gets the reply of the moment: none at all, or the start of a
    // reply of 2 MB that stops after 1.5 MB, inside the reply text's second read.
    void script (FakeChordService& service, Moment moment)
    {
        FakeReply reply (200);

        if (moment == Moment::reading)
        {
            reply.body = "{\"pad\": \"" + std::string (2 * 1024 * 1024, 'x') + "\"}";
            reply.stallAfterBytes = 3 * 512 * 1024;
        }
        else
        {
            reply.stallAfterBytes = 0;
        }

        for (const auto* path : { "/api/sessions", "/api/sessions/s-1", "/api/packs", "/api/telemetry" })
            service.reply (juce::String (path).startsWith ("/api/packs") ? "GET" : "POST", path, reply);
    }

    // Starts requests at once: a session request (new or modify), the pack list and,
    // unless the moment is `reading`, the usage report; returns how many. Each callback
    // counts into `calls`.
    //
    // The session and pack-list requests wait minutes for data, far beyond the time a test
    // waits for anything. The usage report gives up after 30 s without data; when it has
    // the start of a reply by then it hands that on, which must not count against the
    // cancel if a busy machine takes that long over a round.
    size_t startRequests (APIClient& client, Moment moment, int round, const std::shared_ptr<Calls>& calls)
    {
        static_assert (RequestTimeouts::longDefaultMs > hangTimeoutMs);
        const auto count = [calls] (auto&&...) { ++calls->count; };

        if (round % 2 == 0)
            client.startSessionFromChordBank ("p", nullptr, count);
        else
            client.modify ("s-1", "p", count);

        client.fetchPacks (round % 3 == 0, count);

        if (moment == Moment::reading)
            return 2;

        client.sendTelemetry ({}, count);
        return 3;
    }
}

TEST (RequestWorkerThreads, EachRequestRunsOnAThreadThatCarriesItsName)
{
    FakeChordService service;
    ASSERT_TRUE (service.start());
    script (service, Moment::waiting);

    struct Case
    {
        const char* name;
        std::function<void (APIClient&)> start;
    };

    const Case cases[] = {
        { "Orvel session",   [] (APIClient& c) { c.startSessionFromChordBank ("p", nullptr, {}); } },
        { "Orvel modify",    [] (APIClient& c) { c.modify ("s-1", "p", {}); } },
        { "Orvel pack list", [] (APIClient& c) { c.fetchPacks (true, {}); } },
        { "Orvel usage",     [] (APIClient& c) { c.sendTelemetry ({}, {}); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto client = makeClient (service);
        c.start (*client);

        EXPECT_TRUE (pumpUntil ([&] { return isThreadRunning (c.name); }));
        client.reset();
        EXPECT_TRUE (pumpUntil ([&] { return ! isThreadRunning (c.name); }));
    }
}

// Clients destroyed while their workers make their streams, wait for a reply, or read
// one: each time every worker ends, no result is handed on, and the sanitizers find
// nothing freed that a worker still reads. JUCE's curl stream reads one pointer without
// its lock while cancel() clears it under the lock (tests/sanitizers/thread-sanitizer.supp
// says why that is harmless); everything else between the two threads must be clean.
TEST (RequestCancellation, ClientsDestroyedWhileTheirWorkersConnectOrReadFreeNothingAWorkerStillReads)
{
    juce::Random random (19);

    for (const auto moment : { Moment::starting, Moment::waiting, Moment::reading })
    {
        SCOPED_TRACE ((int) moment);

        // A service of its own for each moment, scripted once: a request of an earlier
        // moment that is still on its way cannot be counted here.
        FakeChordService service;
        ASSERT_TRUE (service.start());
        script (service, moment);

        size_t requests = 0;

        for (int round = 0; round < 8; ++round)
        {
            SCOPED_TRACE (round);
            auto calls = std::make_shared<Calls>();
            auto client = makeClient (service);
            requests += startRequests (*client, moment, round, calls);

            if (moment != Moment::starting)
            {
                ASSERT_TRUE (service.waitForRequests (requests));

                // Somewhere inside the wait or the reading, a little later each round: a
                // few hundred microseconds of counting, never a wait.
                for (volatile int spin = random.nextInt (100000); spin > 0; spin = spin - 1) {}
            }

            client.reset();

            // The workers have ended; what they posted, if anything, is delivered now.
            pumpPostedMessages();
            EXPECT_EQ (calls->count.load(), 0);
        }
    }
}
