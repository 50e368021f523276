/*
 * Sends the report on a worker and turns the reply into a credit balance and a version string. It
 * neither tests nor sets the busy flag of the session requests, so a report can run beside one of
 * them.
 */
#include "APIClient.h"
#include "APIClientWorkers.h"

#include <juce_events/juce_events.h>
#include "core/model/ChordJson.h"
#include "core/json/UntrustedJson.h"
#include "core/json/VarConversion.h"

// The usage report: POST "/telemetry" on a worker thread; the callback runs only when the
// service answered with status 200.

std::optional<TelemetryResponse> parseTelemetryResponse (const juce::String& replyText)
{
    juce::var reply;

    // An unreadable reply gives an empty optional, not an error: the callback still runs and has
    // to check for a value.
    if (parseUntrustedJson (replyText, reply).failed())
        return {};

    TelemetryResponse response;
    // A reply without "user" falls through both lookups to the default, so the credits read as 0.
    response.credits = varToInt32 (reply.getProperty ("user", {}).getProperty ("aiChordsCredits", 0));
    response.latestVersion = reply.getProperty ("latestVersion", {}).toString();
    return response;
}

void APIClient::sendTelemetry (TelemetryRequest report, TelemetryCallback callback)
{
    workers->launch ("Orvel usage", [this, report = std::move (report), callback] (RequestWorker& worker)
    {
        const auto token = apiToken.get();
        auto request = ServiceRequest::post (baseUrl + "/telemetry", makeRequestHeaders (token, installId),
                                             telemetryToVar (report), RequestTimeouts::standardMs);
        request.needsBody = [] (int status) { return status == 200; };

        const auto result = performRequest (request, &worker);

        if (worker.isCancelled() || ! result.opened || result.statusCode != 200)
            return;

        // The reply is parsed in the capture, on the worker thread; only the callback itself waits
        // for the message thread.
        juce::MessageManager::callAsync ([callback, reply = parseTelemetryResponse (result.body)]
        {
            if (callback)
                callback (reply);
        });
    });
}
