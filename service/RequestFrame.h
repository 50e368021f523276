#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string>

class RequestWorker;

// Time limits of the chord-service requests, in milliseconds. JUCE's curl client takes
// a limit as the time allowed for connecting and the longest stretch without data
// while sending or receiving.
namespace RequestTimeouts
{
    // The sign-in and the usage report.
    inline constexpr int standardMs = 30000;

    // Generating, modifying and the pack list: the service may think for a long time.
    inline constexpr int longDefaultMs = 5 * 60 * 1000;
}

// What came back from one request.
struct RequestResult
{
    bool opened = false;   // the reply's status line and headers arrived (and all of the
                           // body it stated, when it was read)
    int statusCode = 0;    // 0 when the stream did not open
    juce::String body;     // the reply text, when the request read it (at most one byte
                           // more than JsonLimits::maxReplyBytes)
};

// One request of the chord service, as the frame sends it.
struct ServiceRequest
{
    // A GET without a body.
    static ServiceRequest get (juce::String address, juce::StringPairArray headers, int timeoutMs);

    // A POST whose body is the object's JSON text followed by CR LF.
    static ServiceRequest post (juce::String address, juce::StringPairArray headers,
                                const juce::var& jsonObject, int timeoutMs);

    juce::String method { "GET" };
    juce::String address;            // one absolute address, query included
    juce::StringPairArray headers;   // in the order they are sent (see makeRequestHeaders)
    juce::String postData;           // the body of a POST
    int timeoutMs = RequestTimeouts::standardMs;

    // Which statuses need the reply text; without it the text is always read.
    std::function<bool (int statusCode)> needsBody;
};

// The header set of the sign-in: "Content-Type", "X-Orvel-Version", "X-Orvel-InstallId".
juce::StringPairArray makeRequestHeaders (const std::string& installId);

// The header set of every other request, with "Authorization" = "Bearer " + token second.
juce::StringPairArray makeRequestHeaders (const juce::String& token, const std::string& installId);

// The POST body of a request object: its JSON text in JUCE's default multi-line form,
// followed by CR LF.
juce::String makeJsonPostBody (const juce::var& jsonObject);

// Sends the request and waits for the reply, on the calling thread. The stream is
// released before this returns, whatever happened.
//
// With a worker, the stream is registered with it while it is open, so
// RequestWorker::cancel() on another thread aborts the wait. A cancelled request
// reports a stream that did not open, so no partial reply is ever taken for a whole
// one; the worker's body checks RequestWorker::isCancelled() and hands nothing on.
RequestResult performRequest (const ServiceRequest& request, RequestWorker* worker = nullptr);
