/*
 * Tests the pack sync that loadPacks starts: it first asks for the ids alone and fetches the full
 * list only if an id is not stored yet. The tests start an app on a settings file and a fake
 * service, let the sync run by pumping messages until packSyncRunning drops or packsUpdated fires,
 * then look at the requests sent, the stored packs, the events and the settings file. The flag is
 * the shared state that keeps a second sync from starting beside a running one.
 */
#include "support/AppEventLog.h"
#include "support/AppWithFakeService.h"
#include "support/RequestsEnded.h"
#include "support/SettingsFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace testing_support;

namespace
{
    // Both requests go to the same path and differ only in the query, so the tests compare whole
    // targets.
    constexpr const char* idsPath = "/api/packs?id-only=1";
    constexpr const char* fullPath = "/api/packs";

    // For "pack-0" alone the text is {"packs": [{"packId": "pack-0"}]}; an empty list gives
    // {"packs": []}, which is still a valid answer.
    std::string idsReply (std::initializer_list<const char*> ids)
    {
        juce::StringArray items;

        for (auto id : ids)
            items.add (juce::String ("{\"packId\": \"") + id + "\"}");

        return ("{\"packs\": [" + items.joinIntoString (", ") + "]}").toStdString();
    }

    // Names are derived from the ids, so "pack-7" is called "Name pack-7" and a test can tell
    // downloaded content from ids alone. Each pack has one bank with one chord.
    std::string fullReply (std::initializer_list<const char*> ids)
    {
        juce::StringArray items;

        for (auto id : ids)
            items.add (juce::String ("{\"packId\": \"") + id + "\", \"name\": \"Name " + id + "\", \"artist\": \"A\", "
                       "\"artist_url\": \"\", \"chord_banks\": [{\"name\": \"L\", \"chords\": [{\"name\": \"C\", \"notes\": [48]}]}]}");

        return ("{\"packs\": [" + items.joinIntoString (", ") + "]}").toStdString();
    }

    // Copies the ids under listLock, so they come from a single state of the list. They keep the
    // list's order, which the comparisons depend on.
    juce::StringArray storedIds (OrvelApp& app)
    {
        juce::StringArray ids;
        const juce::ScopedLock sl (app.listLock);

        for (const auto& p : app.chordPacks)
            ids.add (p.packId);

        return ids;
    }

    juce::StringArray targets (FakeChordService& service)
    {
        juce::StringArray out;

        for (const auto& r : service.requests())
            out.add (r.method + " " + r.target);

        return out;
    }

    // A signed-in app whose settings file stores the packs "pack-0", "pack-1", "pack-2",
    // or the packs given as the JSON of "chord_packs".
    juce::String settings (const juce::String& chordPacksJson = {})
    {
        auto extra = signedIn ("tok-4");

        // An empty string leaves the key out and keeps the three default packs. "[]" is not empty,
        // so it is written and stores a list without packs.
        if (chordPacksJson.isNotEmpty())
            extra << ", \"chord_packs\": " << chordPacksJson;

        return settingsWithHistoryAndPacks (extra);
    }
}

TEST (PackSync, DownloadsInFullOnlyWhenTheServiceListsAnUnknownId)
{
    struct Case
    {
        const char* stored;          // "chord_packs" JSON; empty: pack-0 to pack-2
        std::string ids;
        bool downloads;
    };

    // Only an id the app lacks triggers the download. Ids missing from the service's list, a
    // different order or an empty list change nothing: with pack-0 to pack-2 stored, a list of
    // just pack-0 keeps all three.
    const Case cases[] = {
        { "",   idsReply ({ "pack-0" }),                     false },
        { "",   idsReply ({ "pack-2", "pack-0", "pack-1" }), false },
        { "",   idsReply ({}),                               false },
        { "[]", idsReply ({}),                               false },
        { "",   idsReply ({ "pack-0", "pack-9" }),           true },
        { "[]", idsReply ({ "pack-0" }),                     true },
        { "",   idsReply ({ "PACK-0" }),                     true },   // ids compare exactly
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stored) + " " + c.ids);

        AppWithFakeService env;
        ASSERT_TRUE (env.start (settings (c.stored)));
        env.service.reply ("GET", idsPath, 200, c.ids);
        // Registered for the cases without a download too, so an unwanted one would succeed and
        // show up in the targets and the stored ids.
        env.service.reply ("GET", fullPath, 200, fullReply ({ "pack-0", "pack-9" }));
        const auto idsBefore = storedIds (*env.app);
        const auto fileBefore = env.home.getSettingsFile().loadFileAsString();
        // Created after the start and just before the sync, so events from starting the app are
        // not in the log.
        AppEventLog log (*env.app);

        env.app->loadPacks();
        // The flag must be up by the time loadPacks returns. Otherwise the wait below could end
        // before the sync has begun.
        EXPECT_TRUE (env.app->packSyncRunning.load());
        ASSERT_TRUE (pumpUntil ([&] { return ! env.app->packSyncRunning.load(); }));
        // Lets the remaining requests finish before they are counted, so a late one is not missed.
        waitUntilRequestsEnd (env.app->api);

        if (c.downloads)
        {
            EXPECT_EQ (targets (env.service), (juce::StringArray { juce::String ("GET ") + idsPath, juce::String ("GET ") + fullPath }));
            EXPECT_EQ (storedIds (*env.app), (juce::StringArray { "pack-0", "pack-9" }));
            EXPECT_EQ (log.events(), juce::StringArray { "packsUpdated 1" });
        }
        else
        {
            EXPECT_EQ (targets (env.service), juce::StringArray { juce::String ("GET ") + idsPath });
            EXPECT_EQ (storedIds (*env.app), idsBefore);
            EXPECT_TRUE (log.events().isEmpty());
            // The file text must be identical, so a sync that finds nothing new must not change
            // the settings file.
            EXPECT_EQ (env.home.getSettingsFile().loadFileAsString(), fileBefore);
        }
    }
}

TEST (PackSync, AFullDownloadReplacesTheStoredPacksWholeSavesAndThenAnnounces)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settings()));
    // pack-7 is not among the stored pack-0 to pack-2, which forces the full download. The full
    // reply lists it first, so the checks below also show that the service's order is kept.
    env.service.reply ("GET", idsPath, 200, idsReply ({ "pack-0", "pack-7" }));
    env.service.reply ("GET", fullPath, 200, fullReply ({ "pack-7", "pack-0" }));

    // What the pack grid would see when it is told.
    bool runningWhenAnnounced = true;
    juce::var fileWhenAnnounced;
    // The state is captured inside the callback, which proves the order: by the time listeners are
    // told, the flag is down and the new packs are in the file. Reading it after the wait would
    // not show which came first.
    auto token = env.app->packsUpdated.subscribe ([&] (bool)
    {
        runningWhenAnnounced = env.app->packSyncRunning.load();
        fileWhenAnnounced = env.savedSettings();
    });

    env.app->loadPacks();
    // A default var is no object, so this also serves as the sign that the callback has run.
    ASSERT_TRUE (pumpUntil ([&] { return fileWhenAnnounced.isObject(); }));

    EXPECT_FALSE (runningWhenAnnounced);
    EXPECT_EQ (storedIds (*env.app), (juce::StringArray { "pack-7", "pack-0" }));   // pack-1 and pack-2 are gone

    const auto packs = fileWhenAnnounced["chord_packs"];
    ASSERT_EQ (packs.size(), 2);
    EXPECT_EQ (packs[0]["packId"].toString(), "pack-7");
    EXPECT_EQ (packs[0]["name"].toString(), "Name pack-7");
    EXPECT_EQ (packs[1]["packId"].toString(), "pack-0");
    // The sync's own save leaves no unsaved change behind.
    EXPECT_FALSE (env.app->dirty.load());
}

TEST (PackSync, AFailedStepLeavesThePacksAndLetsTheNextSyncStart)
{
    struct Case
    {
        std::vector<FakeReply> ids;
        std::vector<FakeReply> full;
        int requestsOfFirstSync;
    };

    const FakeReply dropped = [] { FakeReply r; r.dropConnection = true; return r; }();
    const auto newId = idsReply ({ "pack-0", "pack-9" });

    // The first entry that is not a good reply fails the first sync, at the ids step (1 request)
    // or at the full step (2 requests). In the last two cases the ids sequence has one entry but
    // both syncs ask for it, so its last reply has to be repeated.
    const Case cases[] = {
        { { { 500, "" }, { 200, newId } },               { { 200, fullReply ({ "pack-9" }) } }, 1 },
        { { dropped, { 200, newId } },                    { { 200, fullReply ({ "pack-9" }) } }, 1 },
        { { { 200, newId } },                             { { 401, "" }, { 200, fullReply ({ "pack-9" }) } }, 2 },
        { { { 200, newId } },                             { { 200, "{\"packs\": 5}" }, { 200, fullReply ({ "pack-9" }) } }, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.ids[0].status) + " / " + juce::String (c.full[0].status));

        AppWithFakeService env;
        ASSERT_TRUE (env.start (settings()));
        env.service.replySequence ("GET", idsPath, c.ids);
        env.service.replySequence ("GET", fullPath, c.full);
        const auto fileBefore = env.home.getSettingsFile().loadFileAsString();
        AppEventLog log (*env.app);

        env.app->loadPacks();
        // The flag must drop after a failure as well; if it stayed up, the second loadPacks below
        // would do nothing.
        ASSERT_TRUE (pumpUntil ([&] { return ! env.app->packSyncRunning.load(); }));
        waitUntilRequestsEnd (env.app->api);

        EXPECT_EQ (env.service.requests().size(), (size_t) c.requestsOfFirstSync);
        EXPECT_EQ (storedIds (*env.app), (juce::StringArray { "pack-0", "pack-1", "pack-2" }));
        EXPECT_TRUE (log.events().isEmpty());
        EXPECT_EQ (env.home.getSettingsFile().loadFileAsString(), fileBefore);

        // The next sync starts afresh and this time succeeds.
        env.app->loadPacks();
        ASSERT_TRUE (pumpUntil ([&] { return log.contains ("packsUpdated 1"); }));
        // The full reply holds pack-9 alone, so the three old packs are gone after the successful
        // sync.
        EXPECT_EQ (storedIds (*env.app), juce::StringArray { "pack-9" });
    }
}

TEST (PackSync, OneSyncAtATimeAndNoneWithoutSignIn)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settings()));
    env.service.reply ("GET", idsPath, 200, idsReply ({ "pack-0" }), 500);

    env.app->loadPacks();
    // This call comes while the first sync is still running and must send nothing, so the count
    // below stays at 1.
    env.app->loadPacks();
    ASSERT_TRUE (pumpUntil ([&] { return ! env.app->packSyncRunning.load(); }));
    waitUntilRequestsEnd (env.app->api);
    EXPECT_EQ (env.service.requests().size(), 1u);

    // An empty token signs the app out. loadPacks must then return without raising the flag, and
    // the one request counted below is still that of the first sync.
    env.app->setApiToken ({});
    env.app->loadPacks();
    EXPECT_FALSE (env.app->packSyncRunning.load());
    waitUntilRequestsEnd (env.app->api);
    EXPECT_EQ (env.service.requests().size(), 1u);
}

TEST (PackSync, ConcurrentCallersStartOneSync)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settings()));
    env.service.reply ("GET", idsPath, 200, idsReply ({ "pack-0" }), 300);

    // Several callers at once (start-up tasks of instances created together, the refresh
    // button): the flag admits exactly one.
    std::atomic<bool> go { false };
    std::vector<std::thread> callers;

    for (int i = 0; i < 4; ++i)
        callers.emplace_back ([&]
        {
            // The threads spin until all have been created, so that their calls fall as close
            // together as possible.
            while (! go.load()) {}
            env.app->loadPacks();
        });

    go = true;

    // Joining first means that all the calls have returned and the one admitted has raised the
    // flag before the wait below looks at it.
    for (auto& t : callers)
        t.join();

    ASSERT_TRUE (pumpUntil ([&] { return ! env.app->packSyncRunning.load(); }));
    waitUntilRequestsEnd (env.app->api);
    // pack-0 is already stored, so a single sync makes just the ids request. A second request
    // would mean a second sync.
    EXPECT_EQ (env.service.requests().size(), 1u);
}
