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
#include <thread>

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
    // reply of 4 MB that stops after 3 MB.
    void script (FakeChordService& service, Moment moment)
    {
        FakeReply reply (200);

        if (moment == Moment::reading)
        {
            reply.body = "{\"pad\": \"" + std::string (4 * 1024 * 1024, 'x') + "\"}";
            reply.stallAfterBytes = 3 * 1024 * 1024;
        }
        else
        {
            reply.stallAfterBytes = 0;
        }

        for (const auto* path : { "/api/sessions", "/api/sessions/s-1", "/api/packs", "/api/telemetry" })
            service.reply (juce::String (path).startsWith ("/api/packs") ? "GET" : "POST", path, reply);
    }

    // Starts three requests at once: a session request (new or modify), the pack list
    // and the usage report. Each callback counts into `calls`.
    void startThree (APIClient& client, int round, const std::shared_ptr<Calls>& calls)
    {
        const auto count = [calls] (auto&&...) { ++calls->count; };

        if (round % 2 == 0)
            client.startSessionFromChordBank ("p", nullptr, count);
        else
            client.modify ("s-1", "p", count);

        client.fetchPacks (round % 3 == 0, count);
        client.sendTelemetry ({}, count);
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
// its lock while cancel() clears it under the lock (tests/sanitizers/thread-sanitizer.supp says why
// that is harmless); everything else between the two threads must be clean.
TEST (RequestCancellation, ClientsDestroyedWhileTheirWorkersConnectOrReadFreeNothingAWorkerStillReads)
{
    FakeChordService service;
    ASSERT_TRUE (service.start());
    juce::Random random (19);

    for (const auto moment : { Moment::starting, Moment::waiting, Moment::reading })
    {
        SCOPED_TRACE ((int) moment);

        for (int round = 0; round < 5; ++round)
        {
            SCOPED_TRACE (round);
            service.clear();
            script (service, moment);

            auto calls = std::make_shared<Calls>();
            auto client = makeClient (service);
            startThree (*client, round, calls);

            if (moment != Moment::starting)
            {
                ASSERT_TRUE (service.waitForRequests (3));

                // Somewhere inside the wait or the reading, a little later each round.
                for (int spin = random.nextInt (20000); --spin >= 0;)
                    std::this_thread::yield();
            }

            client.reset();

            // The workers have ended; what they posted, if anything, is delivered now.
            pumpPostedMessages();
            EXPECT_EQ (calls->count.load(), 0);
        }
    }
}
