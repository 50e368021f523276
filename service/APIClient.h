#pragma once

#include "LoginResponse.h"
#include "RequestFrame.h"
#include "TelemetryResponse.h"
#include "core/model/ChordBankResponse.h"
#include "core/model/ChordPack.h"
#include "core/app/SharedText.h"
#include "core/model/TelemetryRequest.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The plug-in's version as it is sent to the chord service and reported to the host.
inline constexpr const char* orvelVersionString = "1.4.2";

// The header block of a request: "name: value" lines joined by CR LF, in set order.
juce::String buildHeaderBlock (const juce::StringPairArray& headers);

// Reads a sign-in reply.
LoginResponse parseLoginResponse (const juce::String& replyText);

// The JSON text of a new-session or modify request body (without the trailing CR LF).
juce::String buildSessionRequestBody (const std::shared_ptr<orvel::ChordBank>& seed, const juce::String& prompt);

// Reads a session reply of status 200 into a new bank named `name` and mapped from `baseNote`.
ChordBankResponse parseSessionResponse (const juce::String& replyText, const juce::String& name, uint8_t baseNote);

// Reads a usage-report reply; empty when it is not JSON.
std::optional<TelemetryResponse> parseTelemetryResponse (const juce::String& replyText);

// The client of the chord service. Every request but the sign-in runs on a worker
// thread of its own and answers its callback on the message thread.
class APIClient
{
public:
    using BankCallback      = std::function<void (ChordBankResponse)>;
    using PacksCallback     = std::function<void (std::optional<ChordPackResponse>)>;
    using TelemetryCallback = std::function<void (std::optional<TelemetryResponse>)>;

    // chordApiUrl: the chord API's base address (path "/api"); accountServiceUrl: the
    // account service's base address, to which "/api/v1/login" is appended.
    APIClient (juce::String chordApiUrl, juce::String accountServiceUrl);

    // Cancels the requests still running and waits for their workers.
    ~APIClient();

    void setApiToken (const juce::String& token);
    juce::String getApiToken() const;

    // The sign-in; blocks the calling thread until the reply or the time limits.
    LoginResponse login (const juce::String& email, const juce::String& password);

    // Both return whether the request went on its way to the service: false when the
    // busy guard refused it or its worker could not start (the callback has the refusal).
    bool startSessionFromChordBank (juce::String prompt, std::shared_ptr<orvel::ChordBank> seed, BankCallback callback);
    bool modify (juce::String sessionId, juce::String prompt, BankCallback callback);

    // The busy guard of the session requests: answers the callback with status 4 or 3
    // and returns false when a request may not start; otherwise returns true. Changes
    // nothing: a session request marks the client busy in a step of its own.
    bool checkCanRequest (const BankCallback& callback) const;

    void fetchPacks (bool idsOnly, PacksCallback callback);
    void sendTelemetry (TelemetryRequest report, TelemetryCallback callback);

    // Cancels every request in flight and waits until their workers have ended.
    void cancelAndWaitForWorkers();

    // How many requests are running: their workers have not yet handed on their result
    // and ended.
    size_t getNumRunningRequests() const;

    const juce::String baseUrl;
    const juce::String accountUrl;
    std::string installId;
    std::atomic<bool> requestInProgress { false };

    // The time limit of the new-session, modify and pack-list requests: how long they
    // may wait for a connection or go without data. Tests shorten it.
    std::atomic<int> longRequestTimeoutMs { RequestTimeouts::longDefaultMs };

private:
    // Marks the client busy for a session request that passed the guard. When another
    // request got there first, answers the callback with status 4 and returns false.
    bool claimBusyFlag (const BankCallback& callback);

    // Runs a new-session or modify request on a worker: posts to path with the session
    // body, turns the reply into a result with `outcome` and answers the callback on the
    // message thread. Returns whether the worker started.
    bool runSessionRequest (const char* threadName, const juce::String& path,
                            const std::shared_ptr<orvel::ChordBank>& seed, const juce::String& prompt,
                            BankCallback callback, std::function<ChordBankResponse (const RequestResult&)> outcome);

    struct Workers;
    SharedText apiToken;
    std::unique_ptr<Workers> workers;

    JUCE_DECLARE_NON_COPYABLE (APIClient)
};
