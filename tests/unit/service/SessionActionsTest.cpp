/*
 * Runs the application's generate, modify, sign-in and shutdown actions against a fake HTTP
 * service and checks three outcomes together: the events shown, the settings file, and the
 * requests that reached the service. A test starts the application from a settings fixture,
 * scripts its replies, attaches an event log and then acts. Actions that are refused report inside
 * the call, so their events are compared at once, while a request that is sent delivers its result
 * only when the message loop is pumped. Where a test counts requests after a refusal or failure,
 * it first waits for the workers to end, so that a late request cannot be missed.
 */
#include "core/model/ChordJson.h"
#include "support/AppEventLog.h"
#include "support/AppWithFakeService.h"
#include "support/RequestsEnded.h"
#include "support/SettingsFixture.h"

#include "support/MappedKeys.h"
#include "support/SessionReplies.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    constexpr const char* token = "tok-3";


    // This text turns up twice when a reply parses but reports no success: as the error event, and
    // as the raw response of the history entry in place of the text the service sent.
    constexpr const char* failedText = "Failed to generate chords. Please try again with a new prompt.";

    using Events = juce::StringArray;

    // Gives "-" for a key without a chord, so that a wrong mapping shows up as a readable mismatch
    // and not as a null pointer read.
    juce::String chordOn (const orvel::ChordBank& bank, int key)
    {
        const auto* chord = bank.chordForNote ((uint8_t) key);
        return chord != nullptr ? chord->name : juce::String ("-");
    }

    // The bank of the history entry the settings fixture calls "First" (session "s-First").
    std::shared_ptr<orvel::ChordBank> storedBank (OrvelApp& app, size_t index)
    {
        // The lock covers only the lookup. The shared pointer is copied out, so the caller can go
        // on using the bank after the lock is released.
        const juce::ScopedLock sl (app.listLock);
        return app.chordBankHistory[index].bank;
    }

    size_t historySize (OrvelApp& app)
    {
        // Takes the lock for the count alone, so the number is a snapshot. Tests compare it once
        // the request has called back.
        const juce::ScopedLock sl (app.listLock);
        return app.chordBankHistory.size();
    }

    // Returns a copy made under the lock, taken from the back because new entries are appended. It
    // needs a history that is not empty; the settings fixture supplies five entries.
    ChordBankResponse newestEntry (OrvelApp& app)
    {
        const juce::ScopedLock sl (app.listLock);
        return app.chordBankHistory.back();
    }

    // Waits for a condition without running the message loop.
    bool waitWithoutPumping (const std::function<bool()>& condition)
    {
        // The deadline is fixed once, before the first check. A condition that already holds
        // returns true without sleeping, and one that never holds ends in false after
        // hangTimeoutMs.
        for (const auto end = juce::Time::getMillisecondCounterHiRes() + hangTimeoutMs; ! condition();)
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;

            // Sleeping, not pumping, is the point: results posted to the message thread stay
            // queued while the workers are being watched.
            juce::Thread::sleep (5);
        }

        return true;
    }
}

// Without a token the action stops before it shows anything: no popup, no error text, only the
// callback with false. The log is compared before the message loop has run, so the callback must
// have come from inside the call.
TEST (SessionActions, GenerateWithoutSignInOnlyReportsFailure)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settingsWithHistoryAndPacks()));
    AppEventLog log (*env.app);

    env.app->generateNewSession ("folk", log.done());

    EXPECT_EQ (log.events(), Events { "done 0" });
    // A request sent by mistake would travel on a worker thread, so the empty list proves
    // something only after the workers have ended.
    waitUntilRequestsEnd (env.app->api);
    EXPECT_TRUE (env.service.requests().empty());
}

// Follows one successful generation from the popup to the settings file. The credits event comes
// before the popup closes, and the callback comes last, so code waiting for the callback finds
// everything else already updated.
TEST (SessionActions, GenerateAppendsTheNewBankSavesAndReportsInOrder)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settingsWithHistoryAndPacks (signedIn (token))));
    env.service.reply ("POST", "/api/sessions", 200, threeChords);
    AppEventLog log (*env.app);

    env.app->generateNewSession ("folk chords", log.done());

    // The request is under way: the page shows the generating popup until it ends.
    EXPECT_EQ (log.events(), (Events { "generating 1", "error 0 " }));
    ASSERT_TRUE (pumpUntil ([&] { return log.numDone() == 1; }));
    EXPECT_EQ (log.events(), (Events { "generating 1", "error 0 ", "credits 41", "generating 0", "done 1" }));

    // The balance goes from the 5 of the settings file to the 41 of the reply, and the history
    // from five entries to six.
    EXPECT_EQ (env.app->credits, 41);
    ASSERT_EQ (historySize (*env.app), 6u);
    const auto entry = newestEntry (*env.app);
    EXPECT_EQ (entry.statusCode, ChordBankStatus::ok);
    EXPECT_EQ (entry.bank->name, "folk chords");
    EXPECT_EQ (mappedKeys (*entry.bank), (std::vector<int> { 60, 61, 62 }));

    // Reads the file back from disk to show that the action saved by itself. The new bank is the
    // sixth entry, at index 5, so the order in the file matches the order in memory.
    const auto saved = env.savedSettings();
    EXPECT_EQ ((int) saved["credits"], 41);
    ASSERT_EQ (saved["chordBankHistory"].size(), 6);
    EXPECT_EQ (saved["chordBankHistory"][5]["chords"]["name"].toString(), "folk chords");
    EXPECT_FALSE (env.app->dirty.load());
}

// Runs generate and modify through the same table of replies. The frame of events is the same in
// every row; only the failure events in the middle, the credits and the final result differ.
TEST (SessionActions, EveryOutcomeShowsItsTextInTheOrderOfEvents)
{
    // The columns are independent of each other. A 200 reply without success still appends an
    // entry and saves 39 credits although it reports false, while a 402 saves a balance of 0 but
    // appends nothing.
    struct Case
    {
        FakeReply reply;
        bool isModify;
        Events failureEvents;     // between "error 0 " and the credits event
        int credits;              // -1: unchanged (5, from the settings file)
        // When false, the history must keep its five entries.
        bool appendsHistory;
        // When false, the text of the settings file must be the same as before the action. Each
        // row that saves also names its credits, since that value is looked up in the file.
        bool saves;
        bool ok;
    };

    FakeReply slow (200, threeChords);
    slow.stallAfterBytes = 0;   // never answers: only the time limit ends the request

    // A 409 is the one status whose text depends on the action: generate asks for an update,
    // modify shows the general server error. The other statuses tried with both actions read the
    // same for both.
    const Case cases[] = {
        { { 200, threeChords }, false, {}, 41, true, true, true },
        { { 200, threeChords }, true,  {}, 41, true, true, true },
        { { 200, R"({"success": false, "newCreditBalance": 39, "rawResponse": "model said no", "chords": []})" }, false,
          { juce::String ("error 1 ") + failedText }, 39, true, true, false },
        { { 402, "{}" }, false, { "error 1 Insufficient credits!", "needMoreCredits 0" }, 0, false, true, false },
        { { 402, "{}" }, true,  { "error 1 Insufficient credits!", "needMoreCredits 0" }, 0, false, true, false },
        { { 428, "{}" }, false, { "error 1 Verify your account to get additional credits.", "needMoreCredits 1" }, 0, false, true, false },
        { { 428, "{}" }, true,  { "error 1 Verify your account to get additional credits.", "needMoreCredits 1" }, 0, false, true, false },
        { { 409, "{}" }, false, { "error 1 Please update Orvel to continue generating chords." }, -1, false, false, false },
        { { 409, "{}" }, true,  { "error 1 Unexpected server error" }, -1, false, false, false },
        { { 500, "{}" }, false, { "error 1 Unexpected server error" }, -1, false, false, false },
        { { 200, "{{" }, true,  { "error 1 Unexpected server error" }, -1, false, false, false },
        { slow,          false, { "error 1 Failed to connect to server." }, -1, false, false, false },
        { slow,          true,  { "error 1 Failed to connect to server." }, -1, false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.isModify ? "modify " : "generate ") + juce::String (c.reply.status) + " " + c.reply.body);

        // A new application and service for each row, because credits, history and settings file
        // are all changed by some rows and would otherwise leak into the next.
        AppWithFakeService env;
        ASSERT_TRUE (env.start (settingsWithHistoryAndPacks (signedIn (token))));
        // Shortens the limit that ends the two rows without an answer. It has to be set before the
        // action starts its request.
        env.app->api.longRequestTimeoutMs = 1000;
        // Both paths get the reply of the row, as generate posts to the first and modify, with the
        // stored bank of session "s-First", to the second.
        env.service.reply ("POST", "/api/sessions", c.reply);
        env.service.reply ("POST", "/api/sessions/s-First", c.reply);
        // Read after the start, so that whatever starting the application writes belongs to the
        // baseline and not to the action.
        const auto fileBefore = env.home.getSettingsFile().loadFileAsString();

        AppEventLog log (*env.app);

        if (c.isModify)
            env.app->modifyChords ("p", storedBank (*env.app, 0), log.done());
        else
            env.app->generateNewSession ("p", log.done());

        ASSERT_TRUE (pumpUntil ([&] { return log.numDone() == 1; }));
        // The callback may run while the worker is still finishing. The request count and the busy
        // flag below are checked only after it has ended.
        waitUntilRequestsEnd (env.app->api);

        Events expected { "generating 1", "error 0 " };
        expected.addArray (c.failureEvents);
        // The credits event comes even when the balance is unchanged. For a 500, with -1 in the
        // table, that is "credits 5"; for a 402 it is "credits 0".
        expected.add ("credits " + juce::String (c.credits < 0 ? 5 : c.credits));
        expected.add ("generating 0");
        expected.add (c.ok ? "done 1" : "done 0");
        EXPECT_EQ (log.events(), expected);

        EXPECT_EQ (env.app->credits, c.credits < 0 ? 5 : c.credits);
        EXPECT_EQ (historySize (*env.app), c.appendsHistory ? 6u : 5u);

        if (c.appendsHistory)
        {
            // A failed generation is kept as an entry too, marked by its status, and carries the
            // text shown to the user and not the "model said no" of the reply.
            const auto entry = newestEntry (*env.app);
            EXPECT_EQ (entry.statusCode, c.ok ? ChordBankStatus::ok : ChordBankStatus::generationFailed);
            EXPECT_EQ (entry.rawResponse, c.ok ? juce::String ("raw") : juce::String (failedText));
        }

        if (c.saves)
            EXPECT_EQ ((int) env.savedSettings()["credits"], c.credits);
        else
            EXPECT_EQ (env.home.getSettingsFile().loadFileAsString(), fileBefore);

        EXPECT_EQ (env.service.requests().size(), 1u);
        EXPECT_FALSE (env.app->api.requestInProgress.load());
    }
}

// A refusal by the client goes through the same events as a real failure, popup on and off
// included, but all of them before the call returns. The first request must still be running while
// the second and third are tried.
TEST (SessionActions, ARefusedRequestRunsTheWholeSequenceInsideTheCall)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settingsWithHistoryAndPacks (signedIn (token))));
    env.service.reply ("POST", "/api/sessions", 200, threeChords, 600);

    // This log hands out a single done callback, so its count reaches 1 when the first request
    // ends, whatever the refused ones report in between.
    AppEventLog first (*env.app);
    env.app->generateNewSession ("first", first.done());

    // A second generate and a modify while it runs: refused with status 4 before the
    // call returns; the running request goes on.
    const Events refused { "generating 1", "error 0 ", "error 1 Unexpected server error", "credits 5", "generating 0", "done 0" };

    {
        // The log lives only inside this block, so the next attempt is compared against a list of
        // its own.
        AppEventLog second (*env.app);
        env.app->generateNewSession ("second", second.done());
        EXPECT_EQ (second.events(), refused);
    }

    {
        AppEventLog third (*env.app);
        env.app->modifyChords ("third", storedBank (*env.app, 0), third.done());
        EXPECT_EQ (third.events(), refused);
    }

    // The first request ends normally although two others were refused meanwhile: a refusal must
    // not clear the busy state or replace the callback of the request that runs.
    ASSERT_TRUE (pumpUntil ([&] { return first.numDone() == 1; }));
    EXPECT_TRUE (first.contains ("done 1"));
    EXPECT_EQ (newestEntry (*env.app).bank->name, "first");
    waitUntilRequestsEnd (env.app->api);
    EXPECT_EQ (env.service.requests().size(), 1u);

    // Status 3: the client holds no token although the application does.
    env.app->api.setApiToken ({});
    // The refusal is the same as before except for the balance: the earlier ones showed 5 because
    // the first reply had not arrived, this one shows the 41 it brought.
    AppEventLog fourth (*env.app);
    env.app->generateNewSession ("fourth", fourth.done());
    EXPECT_EQ (fourth.events(), (Events { "generating 1", "error 0 ", "error 1 Unexpected server error", "credits 41", "generating 0", "done 0" }));
}

// Three reasons to stop before any request, told apart by their events: a missing bank shows an
// error text, whereas a bank without a session and a missing sign-in report only false. None of
// them opens the popup.
TEST (SessionActions, ModifyWithoutAUsableBankEndsAtOnce)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settingsWithHistoryAndPacks (signedIn (token))));

    {
        AppEventLog log (*env.app);
        env.app->modifyChords ("p", nullptr, log.done());
        EXPECT_EQ (log.events(), (Events { "error 1 Please select a chord bank or start a new session", "done 0" }));
    }

    {
        // This bank has neither a session id to post to nor a pack it came from. A pack bank also
        // lacks a session to continue, but starts a new one.
        AppEventLog log (*env.app);
        env.app->modifyChords ("p", std::make_shared<orvel::ChordBank> ("no session", ""), log.done());
        EXPECT_EQ (log.events(), Events { "done 0" });
    }

    // Signs out the application itself, not just its client. The stored bank used next has a
    // session, so only the missing sign-in can stop the action.
    env.app->setApiToken ({});

    {
        AppEventLog log (*env.app);
        env.app->modifyChords ("p", storedBank (*env.app, 0), log.done());
        EXPECT_EQ (log.events(), Events { "done 0" });
    }

    waitUntilRequestsEnd (env.app->api);
    EXPECT_TRUE (env.service.requests().empty());
}

// A pack bank has no session on the service, so modify has to open one and send the bank along as
// a seed. The result must keep the seed's favourite where the player expects it.
TEST (SessionActions, ModifyingAPackBankStartsASeededSessionAndKeepsItsFavourites)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settingsWithHistoryAndPacks (signedIn (token))));
    env.service.reply ("POST", "/api/sessions", 200, threeChords);

    std::shared_ptr<orvel::ChordBank> packBank;

    {
        // The packs are read under the same lock as the history. The bank built from the item is
        // the test's own, so it can be marked below without the lock.
        const juce::ScopedLock sl (env.app->listLock);
        packBank = orvel::ChordBank::fromPackItem (env.app->chordPacks[0].chord_banks[0], env.app->chordPacks[0].name);
    }

    // "Pack 0 - L0": P0 on key 48 and Q on key 49; Q is a favourite.
    packBank->chordForNote (49)->favorited = true;

    AppEventLog log (*env.app);
    env.app->modifyChords ("darker", packBank, log.done());
    ASSERT_TRUE (pumpUntil ([&] { return log.numDone() == 1; }));
    EXPECT_TRUE (log.contains ("done 1"));

    // The target shows which way was taken: the path for new sessions, not one that ends in a
    // session id.
    const auto requests = env.service.requests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].target, "/api/sessions");
    const auto body = juce::JSON::parse (juce::String (requests[0].bodyText()));
    EXPECT_EQ (body["existingBank"]["name"].toString(), "Pack 0 - L0");
    EXPECT_EQ (body["existingBank"]["chords"].size(), 2);

    const auto bank = newestEntry (*env.app).bank;
    // The name is built in steps: pack and item give "Pack 0 - L0", and the prompt is added behind
    // it.
    EXPECT_EQ (bank->name, "Pack 0 - L0 - darker");
    // The new chords start at the seed's lowest key, 48, and step over the favourite's key. C
    // takes 48, Q stays on 49, so Dm moves on to 50 and G7 to 51.
    EXPECT_EQ (mappedKeys (*bank), (std::vector<int> { 48, 49, 50, 51 }));
    EXPECT_EQ (chordOn (*bank, 48), "C");
    EXPECT_EQ (chordOn (*bank, 49), "Q");
    EXPECT_TRUE (bank->chordForNote (49)->favorited.load());
    EXPECT_EQ (chordOn (*bank, 50), "Dm");
    EXPECT_EQ (chordOn (*bank, 51), "G7");
}

// Checks how favourites are merged into the reply of a modified session: a favourite keeps each
// key it was on, and the new chords fill the keys around it from 60 upwards.
TEST (SessionActions, FavouritesOfAModifiedBankKeepTheirKeys)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settingsWithHistoryAndPacks (signedIn (token))));
    env.service.reply ("POST", "/api/sessions/s-9", 200,
                       R"({"success": true, "chords": [{"name": "n0", "notes": [1]}, {"name": "n1", "notes": [2]},
                                                       {"name": "n2", "notes": [3]}, {"name": "n3", "notes": [4]}]})");

    // The session id selects the path scripted above. The chords are then resized before they are
    // marked, as the trigger map refers to them by index.
    auto previous = std::make_shared<orvel::ChordBank> ("old", "s-9");
    previous->chords.resize (4);
    const char* names[] = { "A", "B", "C", "D" };

    for (size_t i = 0; i < 4; ++i)
        previous->chords[i].name = names[i];

    previous->chords[0].favorited = true;   // on keys 62 and 70
    previous->chords[0].transpose = 3;
    previous->chords[0].addNote (60);
    previous->chords[2].favorited = true;   // on key 0, which no chord can be played from
    previous->chords[3].favorited = true;   // on no key
    previous->triggerMap[62] = 0;
    previous->triggerMap[70] = 0;
    previous->triggerMap[61] = 1;           // not a favourite
    previous->triggerMap[0] = 2;

    AppEventLog log (*env.app);
    env.app->modifyChords ("p", previous, log.done());
    ASSERT_TRUE (pumpUntil ([&] { return log.numDone() == 1; }));
    EXPECT_TRUE (log.contains ("done 1"));

    const auto bank = newestEntry (*env.app).bank;
    // Seven chords are the four new ones, two copies of A for its two keys, and C. D was a
    // favourite on no key and is not carried over.
    ASSERT_EQ (bank->chords.size(), 7u);
    EXPECT_EQ (bank->chords[4].name, "C");   // appended without a key
    EXPECT_EQ (mappedKeys (*bank), (std::vector<int> { 60, 61, 62, 63, 64, 70 }));

    // A holds 62 and 70, so n0 and n1 take 60 and 61, n2 skips 62 and lands on 63, and n3 follows
    // on 64. B was on 61 but is no favourite, so n1 replaces it.
    const std::pair<int, const char*> expected[] = { { 60, "n0" }, { 61, "n1" }, { 62, "A" }, { 63, "n2" }, { 64, "n3" }, { 70, "A" } };

    for (auto [key, name] : expected)
        EXPECT_EQ (chordOn (*bank, key), name) << key;

    // The copy brings its settings with it. The transposition of 3 stays a setting of its own: the
    // stored note is still 60, not 63.
    const auto* carried = bank->chordForNote (62);
    EXPECT_TRUE (carried->favorited.load());
    EXPECT_EQ ((int) carried->transpose.load(), 3);
    EXPECT_EQ (carried->noteCount, 1u);
    EXPECT_EQ (carried->notes[0], 60);
    EXPECT_NE (bank->chordForNote (62), bank->chordForNote (70));   // one copy per key

    // The previous bank itself is left alone.
    EXPECT_EQ (previous->chords.size(), 4u);
}

// Sign-in answers in its return value, and the account is stored by then. The pack sync it starts
// runs on in the background, so both replies are scripted before the call.
TEST (SessionActions, SignInStoresTheAccountAndStartsAPackSync)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settingsWithHistoryAndPacks()));
    env.service.reply ("POST", "/account/api/v1/login", 200, R"({"token": "new-tok", "user": {"aiChordsCredits": 17, "username": "ann"}})");
    env.service.reply ("GET", "/api/packs", 200, R"({"packs": []})");
    AppEventLog log (*env.app);

    const auto r = env.app->login ("ann@example.com", "pw");

    EXPECT_TRUE (r.success);
    EXPECT_EQ (log.events(), Events { "credits 17" });
    EXPECT_TRUE (env.app->isLoggedIn());
    EXPECT_EQ (env.app->api.getApiToken(), "new-tok");

    const auto saved = env.savedSettings();
    EXPECT_EQ (saved["apiToken"].toString(), "new-tok");
    EXPECT_EQ (saved["username"].toString(), "ann");
    EXPECT_EQ ((int) saved["credits"], 17);

    // The second request is started by the sign-in itself. It can only come second, because it
    // already carries the token that the first reply delivered.
    ASSERT_TRUE (env.service.waitForRequests (2));
    const auto requests = env.service.requests();
    EXPECT_EQ (requests[1].target, "/api/packs?id-only=1");
    EXPECT_EQ (requests[1].headerLine ("Authorization"), "Authorization: Bearer new-tok");
    // The flag has to clear again when the sync ends, even with an empty pack list as here.
    EXPECT_TRUE (pumpUntil ([&] { return ! env.app->packSyncRunning.load(); }));
}

// A 404 from the login path is reported as wrong credentials. Neither an event nor a change in the
// settings file may follow from it.
TEST (SessionActions, AFailedSignInChangesNothing)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settingsWithHistoryAndPacks()));
    env.service.reply ("POST", "/account/api/v1/login", 404, "");
    const auto fileBefore = env.home.getSettingsFile().loadFileAsString();
    AppEventLog log (*env.app);

    EXPECT_EQ (env.app->login ("ann", "wrong").error, "Incorrect username or password");

    EXPECT_TRUE (log.events().isEmpty());
    EXPECT_FALSE (env.app->isLoggedIn());
    EXPECT_EQ (env.home.getSettingsFile().loadFileAsString(), fileBefore);
    // A single request in the end means that no pack sync was started after the failed sign-in.
    waitUntilRequestsEnd (env.app->api);
    EXPECT_EQ (env.service.requests().size(), 1u);
}

// Covers shutdown with three kinds of request in flight at once. Destroying the application must
// cancel and join their workers without waiting for a time limit.
TEST (SessionActions, DestroyingTheAppWhileRequestsRunStopsThemAndDropsTheirResults)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settingsWithHistoryAndPacks (signedIn (token))));
    env.service.stall ("POST", "/api/sessions");
    env.service.stall ("GET", "/api/packs");
    env.service.stall ("POST", "/api/telemetry");

    AppEventLog log (*env.app);
    env.app->generateNewSession ("p", log.done());
    env.app->loadPacks();
    env.app->sendTelemetry();
    // All three must have reached the service first; otherwise the application might be destroyed
    // before a worker had anything to cancel.
    ASSERT_TRUE (env.service.waitForRequests (3));

    // No reply ever comes: the requests end by being cancelled, long before the
    // shortest of their time limits could have ended one of them.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    env.app.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, (double) RequestTimeouts::standardMs);

    // Their workers have ended: whatever they posted is delivered now.
    pumpPostedMessages();
    // The log stops where the request was under way: no "generating 0" and no "done" may arrive
    // after the application is gone.
    EXPECT_EQ (log.events(), (Events { "generating 1", "error 0 " }));
}

// Covers the narrow gap between a worker posting its result and the message thread delivering it.
// The application disappears in between, and the queued result must then do nothing.
TEST (SessionActions, AResultPostedJustBeforeTheAppIsDestroyedIsDropped)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settingsWithHistoryAndPacks (signedIn (token))));
    env.service.reply ("POST", "/api/sessions", 200, threeChords);
    env.service.reply ("GET", "/api/packs", 200, R"({"packs": [{"packId": "new"}]})");

    // The counter is shared with the callback, so it stays valid however long a queued message
    // holds on to that callback.
    auto done = std::make_shared<int> (0);
    env.app->generateNewSession ("p", [done] (bool) { ++*done; });
    env.app->loadPacks();

    // The workers post their results and then end; the message loop does not run
    // meanwhile, so the results are still waiting when the app goes.
    ASSERT_TRUE (env.service.waitForRequests (2));
    // Pumping here would deliver the results to the living application, and the case under test
    // would never occur.
    ASSERT_TRUE (waitWithoutPumping ([&] { return env.app->api.getNumRunningRequests() == 0; }));

    env.app.reset();
    pumpPostedMessages();

    EXPECT_EQ (*done, 0);
}

// The return value says whether a request left, not whether it succeeded. The done callback runs
// in either case, so the two are counted side by side.
TEST (SessionActions, ActionsTellWhetherTheirRequestWasSent)
{
    AppWithFakeService env;
    ASSERT_TRUE (env.start (settingsWithHistoryAndPacks (signedIn (token))));
    env.service.reply ("POST", "/api/sessions", 200, threeChords, 600);
    env.service.reply ("POST", "/api/sessions/s-First", 200, threeChords);

    AppEventLog log (*env.app);
    EXPECT_TRUE (env.app->generateNewSession ("first", log.done()));

    // Refused before they leave: another request runs, no bank, a bank without session.
    EXPECT_FALSE (env.app->generateNewSession ("second", log.done()));
    EXPECT_FALSE (env.app->modifyChords ("third", storedBank (*env.app, 0), log.done()));
    EXPECT_FALSE (env.app->modifyChords ("p", nullptr, log.done()));
    EXPECT_FALSE (env.app->modifyChords ("p", std::make_shared<orvel::ChordBank> ("no session", ""), log.done()));
    // The four refusals have each called back already, while the request that was accepted has
    // not. Its callback is the fifth, and that of the accepted modify below is the sixth.
    EXPECT_EQ (log.numDone(), 4);

    ASSERT_TRUE (pumpUntil ([&] { return log.numDone() == 5; }));
    EXPECT_TRUE (env.app->modifyChords ("fourth", storedBank (*env.app, 0), log.done()));
    ASSERT_TRUE (pumpUntil ([&] { return log.numDone() == 6; }));

    // Nobody signed in.
    env.app->setApiToken ({});
    EXPECT_FALSE (env.app->generateNewSession ("p", log.done()));
    EXPECT_FALSE (env.app->modifyChords ("p", storedBank (*env.app, 0), log.done()));
    // Of all these calls only "first" and "fourth" reached the service, the same two that returned
    // true.
    EXPECT_EQ (env.service.requests().size(), 2u);
}
