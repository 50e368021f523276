#include "APIClient.h"
#include "APIClientWorkers.h"
#include "SessionRequestBody.h"

#include <juce_events/juce_events.h>

// The new-session and modify requests: the busy guard, and a worker thread per request
// that answers its callback on the message thread.

namespace
{
namespace FILE_LOCAL
{
    constexpr int lowestUnmappedBase = 81;   // base note of a seed with no key from 0 to 80 mapped

    // What a session request got back: the reply, and whether a stream that did not open
    // ran out of time (the service accepted nothing or sent nothing for the whole limit).
    struct SessionReply
    {
        RequestResult result;
        bool expired = false;
    };

    SessionReply sendSessionRequest (ServiceRequest request, RequestWorker& worker)
    {
        request.needsBody = [] (int status) { return status == 200; };

        const auto start = juce::Time::getMillisecondCounterHiRes();
        SessionReply reply;
        reply.result = performRequest (request, &worker);

        // The HTTP client tells a time-out apart from other failures only by its timing.
        const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - start;
        reply.expired = ! reply.result.opened && request.timeoutMs > 0 && elapsedMs >= request.timeoutMs;
        return reply;
    }

    ChordBankResponse expiredResponse()
    {
        return { ChordBankStatus::cannotConnect, "The request timed out" };
    }

    // The name and first trigger key of the bank a new session yields.
    std::pair<juce::String, uint8_t> newBankNameAndBase (const juce::String& prompt,
                                                         const std::shared_ptr<orvel::ChordBank>& seed)
    {
        if (seed == nullptr)
            return { prompt, (uint8_t) 60 };

        for (int key = 0; key < lowestUnmappedBase; ++key)
            if (seed->triggerMap[(size_t) key] >= 0)
                return { seed->name + " - " + prompt, (uint8_t) key };

        return { seed->name + " - " + prompt, (uint8_t) lowestUnmappedBase };
    }

    // A refusal of the guard: answered at once, on the caller's thread.
    bool refuse (const APIClient::BankCallback& callback, int32_t status, const char* text)
    {
        if (callback)
            callback (ChordBankResponse (status, text));

        return false;
    }

    constexpr const char* alreadyInProgressText = "Another request is already in-progress.";

    void postResult (const APIClient::BankCallback& callback, ChordBankResponse result)
    {
        juce::MessageManager::callAsync ([callback, result]
        {
            if (callback)
                callback (result);
        });
    }
}
}

bool APIClient::checkCanRequest (const BankCallback& callback) const
{
    if (requestInProgress.load())
        return FILE_LOCAL::refuse (callback, ChordBankStatus::alreadyInProgress, FILE_LOCAL::alreadyInProgressText);

    if (apiToken.isEmpty())
        return FILE_LOCAL::refuse (callback, ChordBankStatus::notLoggedIn, "Not logged in (API token missing)");

    return true;
}

bool APIClient::claimBusyFlag (const BankCallback& callback)
{
    // Tested and set in one step, so that of two requests started together only one runs.
    if (requestInProgress.exchange (true))
        return FILE_LOCAL::refuse (callback, ChordBankStatus::alreadyInProgress, FILE_LOCAL::alreadyInProgressText);

    return true;
}

bool APIClient::runSessionRequest (const char* threadName, const juce::String& path,
                                   const std::shared_ptr<orvel::ChordBank>& seed, const juce::String& prompt,
                                   BankCallback callback, std::function<ChordBankResponse (const RequestResult&)> outcome)
{
    const auto launched = workers->launch (threadName, [this, path, seed, prompt, callback, outcome] (RequestWorker& worker)
    {
        const auto token = apiToken.get();
        const auto request = ServiceRequest::post (baseUrl + path, makeRequestHeaders (token, installId),
                                                   makeSessionRequestObject (seed, prompt), longRequestTimeoutMs.load());
        const auto reply = FILE_LOCAL::sendSessionRequest (request, worker);
        auto result = reply.expired ? FILE_LOCAL::expiredResponse() : outcome (reply.result);

        if (! worker.isCancelled())
            FILE_LOCAL::postResult (callback, std::move (result));

        requestInProgress = false;
    });

    if (! launched)
    {
        requestInProgress = false;
        FILE_LOCAL::postResult (callback, { ChordBankStatus::cannotConnect, "Could not start the request" });
    }

    return launched;
}

bool APIClient::startSessionFromChordBank (juce::String prompt, std::shared_ptr<orvel::ChordBank> seed, BankCallback callback)
{
    if (! checkCanRequest (callback) || ! claimBusyFlag (callback))
        return false;

    return runSessionRequest ("Orvel session", "/sessions", seed, prompt, std::move (callback),
                       [prompt, seed] (const RequestResult& r) -> ChordBankResponse
    {
        if (! r.opened)
            return { ChordBankStatus::unexpectedResponse, "Could not open input stream" };

        switch (r.statusCode)
        {
            case 200:
            {
                const auto [name, base] = FILE_LOCAL::newBankNameAndBase (prompt, seed);
                return parseSessionResponse (r.body, name, base);
            }

            case 402: return { ChordBankStatus::notEnoughCredits, "Not enough credits" };
            case 428: return { ChordBankStatus::verifyAccount, "Not enough credits, please verify account" };
            case 409: return { ChordBankStatus::clientTooOld, "Client is too old" };
            default:  break;
        }

        if (r.statusCode < 100)
            return { ChordBankStatus::cannotConnect, "Could not connect to server" };

        return { ChordBankStatus::unexpectedResponse, "Unexpected response from server: " + juce::String (r.statusCode) };
    });
}

bool APIClient::modify (juce::String sessionId, juce::String prompt, BankCallback callback)
{
    if (! checkCanRequest (callback) || ! claimBusyFlag (callback))
        return false;

    // The modified bank is named after the prompt and mapped from key 60.
    return runSessionRequest ("Orvel modify", "/sessions/" + sessionId, nullptr, prompt, std::move (callback),
                       [prompt] (const RequestResult& r) -> ChordBankResponse
    {
        if (! r.opened)
            return { ChordBankStatus::unexpectedResponse, "Could not open HTTP stream" };

        switch (r.statusCode)
        {
            case 200: return parseSessionResponse (r.body, prompt, 60);
            case 402: return { ChordBankStatus::notEnoughCredits, "Not enough credits" };
            case 428: return { ChordBankStatus::verifyAccount, "Not enough credits, please verify account" };
            default:  return { ChordBankStatus::unexpectedResponse, "Failed to get a response from the server" };
        }
    });
}
