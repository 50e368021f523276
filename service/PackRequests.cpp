/*
 * Runs the request on a worker and carries its result over to the message thread: fetchPacks
 * launches it, readPacksReply checks and converts the reply, and postPacks queues the callback.
 */
#include "APIClient.h"
#include "APIClientWorkers.h"

#include <juce_events/juce_events.h>
#include "core/model/ChordJson.h"
#include "core/json/UntrustedJson.h"

// The pack list: GET "/packs" (or "/packs?id-only=1") on a worker thread; the callback gets
// the packs, or an empty value when the request failed in any way.

namespace
{
namespace FILE_LOCAL
{
    std::optional<ChordPackResponse> readPacksReply (const RequestResult& result)
    {
        if (! result.opened || result.statusCode != 200)
            return {};

        juce::var reply;

        // An empty "packs" array passes this check, so an account without packs is not mistaken
        // for a failed request.
        if (parseUntrustedJson (result.body, reply).failed()
            || reply.getDynamicObject() == nullptr
            || ! reply.getProperty ("packs", {}).isArray())
            return {};

        return packsFromVar (reply);
    }

    void postPacks (const APIClient::PacksCallback& callback, std::optional<ChordPackResponse> packs)
    {
        // The queued lambda holds its own callback and packs, since it may run after the worker
        // has ended.
        juce::MessageManager::callAsync ([callback, packs = std::move (packs)]
        {
            if (callback)
                callback (packs);
        });
    }
}
}

void APIClient::fetchPacks (bool idsOnly, PacksCallback callback)
{
    const auto launched = workers->launch ("Orvel pack list", [this, idsOnly, callback] (RequestWorker& worker)
    {
        const auto token = apiToken.get();
        auto request = ServiceRequest::get (baseUrl + (idsOnly ? "/packs?id-only=1" : "/packs"),
                                            makeRequestHeaders (token, installId), longRequestTimeoutMs.load());
        request.needsBody = [] (int status) { return status == 200; };

        auto packs = FILE_LOCAL::readPacksReply (performRequest (request, &worker));

        // A cancelled request looks like one that did not open; without this test the callback
        // would be told of a failure.
        if (! worker.isCancelled())
            FILE_LOCAL::postPacks (callback, std::move (packs));
    });

    // Answers even when no worker started, so a caller that waits for the callback, as the pack
    // sync does to clear packSyncRunning, is not left hanging.
    if (! launched)
        FILE_LOCAL::postPacks (callback, {});
}
