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

    EXPECT_EQ (get ("/api/packs"), "500 ");
    EXPECT_EQ (get ("/api/packs?id-only=1"), "200 ids");
    EXPECT_EQ (get ("/api/packs?other=1"), "200 second");
    EXPECT_EQ (get ("/api/packs"), "200 second");
    EXPECT_EQ (get ("/api/nothing"), "404 " + juce::String (FakeChordService::unscriptedBodyPrefix) + "GET /api/nothing");

    ASSERT_TRUE (service.waitForRequests (5, 1000));
    EXPECT_EQ (service.requests().size(), 5u);

    service.clear();

    EXPECT_TRUE (service.requests().empty());
    EXPECT_EQ (get ("/api/packs"), "404 " + juce::String (FakeChordService::unscriptedBodyPrefix) + "GET /api/packs");
    EXPECT_FALSE (service.waitForRequests (2, 100));
}
