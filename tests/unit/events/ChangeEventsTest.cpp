/*
 * Records which listeners are called, in what order and on which thread, for two ways of
 * announcing a change. A broadcaster hands out shared tokens and delivers either at once or
 * through the message thread; an event hands out raw handles that the caller must own. In both, a
 * listener lasts as long as its token or handle, so the tests drop, copy and outlive these at
 * awkward moments. The listeners write to locals captured by reference, and those locals are
 * declared before the tokens so that they outlive them. Asynchronous results can be read after the
 * message loop has been pumped.
 */
#include "core/model/ChordBank.h"
#include "core/events/OrvelBroadcaster.h"
#include "core/events/OrvelChangeEvent.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

//==============================================================================
TEST (OrvelBroadcaster, ADroppedTokenIsNotCalledAndItsRecordGoes)
{
    OrvelBroadcaster<int> broadcaster;
    std::vector<std::string> calls;

    // The returned token is the subscription itself: a call that ignored it would unsubscribe
    // again at once.
    auto first = broadcaster.subscribe ([&] (int v) { calls.push_back ("first " + std::to_string (v)); });
    auto second = broadcaster.subscribe ([&] (int v) { calls.push_back ("second " + std::to_string (v)); });
    auto third = broadcaster.subscribe ([&] (int v) { calls.push_back ("third " + std::to_string (v)); });

    broadcaster.send (1);
    EXPECT_EQ (calls, (std::vector<std::string> { "first 1", "second 1", "third 1" }));

    first.reset();
    EXPECT_EQ (broadcaster.getNumListenerRecords(), 3u);   // removed by the next send

    // Emptied so that the next comparison sees nothing but the calls made by send (2).
    calls.clear();
    broadcaster.send (2);
    // The two remaining listeners keep their subscription order when the record before them is
    // removed.
    EXPECT_EQ (calls, (std::vector<std::string> { "second 2", "third 2" }));
    EXPECT_EQ (broadcaster.getNumListenerRecords(), 2u);
}

TEST (OrvelBroadcaster, ACallbackMaySendAgainAndSubscribe)
{
    OrvelBroadcaster<int> broadcaster;
    std::vector<int> heard, heardByLate;
    // Lives outside the callback, because a token local to it would end the new subscription as
    // soon as the callback returned.
    std::shared_ptr<int> late;

    // Traced for send (1): 1 is recorded, the nested send (2) enters this same callback and
    // records 2, and then the late listener is added. A lock that one thread could not take twice
    // would hang at the nested send.
    auto token = broadcaster.subscribe ([&] (int v)
    {
        heard.push_back (v);

        // The test for 1 ends the recursion: the nested call carries 2 and goes no deeper.
        if (v == 1)
        {
            broadcaster.send (2);   // same thread, same lock

            if (late == nullptr)
                late = broadcaster.subscribe ([&] (int w) { heardByLate.push_back (w); });
        }
    });

    broadcaster.send (1);
    EXPECT_EQ (heard, (std::vector<int> { 1, 2 }));

    // Whether the late listener already heard the 1 that was under way is left open here; the
    // walker test below settles it.
    heardByLate.clear();
    broadcaster.send (3);
    EXPECT_EQ (heard, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (heardByLate, (std::vector<int> { 3 }));
}

TEST (OrvelBroadcaster, ABroadcasterThatSeldomSendsDropsDeadRecordsWhenOthersSubscribe)
{
    // Windows opened and closed a hundred times on a broadcaster that has not sent since.
    OrvelBroadcaster<int> broadcaster;

    // Each token dies at the end of its own pass and leaves a dead record, which the following
    // subscribe clears away.
    for (int i = 0; i < 100; ++i)
        auto token = broadcaster.subscribe ([] (int) {});

    // The hundredth record remains, since nothing has subscribed or sent after its token died.
    EXPECT_EQ (broadcaster.getNumListenerRecords(), 1u);

    // A listener subscribing while a send walks past dead records leaves the walk whole.
    std::vector<std::string> calls;
    // Subscribed ahead of the walker, so that its dead record lies in front of the position the
    // walk has reached when the walker subscribes. Removing it at that moment would shift the
    // later records and could make the walk miss one.
    auto dying = broadcaster.subscribe ([] (int) {});
    std::shared_ptr<int> late;
    auto walker = broadcaster.subscribe ([&] (int v)
    {
        calls.push_back ("walker " + std::to_string (v));

        if (late == nullptr)
            late = broadcaster.subscribe ([&] (int w) { calls.push_back ("late " + std::to_string (w)); });
    });
    auto last = broadcaster.subscribe ([&] (int v) { calls.push_back ("last " + std::to_string (v)); });

    // Nothing may subscribe between this reset and the send, or the dead record would be gone
    // before the walk starts.
    dying.reset();
    broadcaster.send (1);
    // "last 1" shows that nobody was skipped, and "late 1" that a listener added during a send is
    // still reached by that send.
    EXPECT_EQ (calls, (std::vector<std::string> { "walker 1", "last 1", "late 1" }));
}

TEST (OrvelBroadcaster, SendAsyncKeepsABankAliveAndDeliversItIntact)
{
    OrvelBroadcaster<std::shared_ptr<orvel::ChordBank>, uint64_t> bankChanged;

    std::shared_ptr<orvel::ChordBank> received;
    uint64_t receivedCode = 0;
    bool onMessageThread = false;

    auto token = bankChanged.subscribe ([&] (std::shared_ptr<orvel::ChordBank> bank, uint64_t code)
    {
        onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        received = bank;
        receivedCode = code;
    });

    auto bank = std::make_shared<orvel::ChordBank> ("Folk", "session-1");
    Chord chord;
    chord.name = "Am";
    chord.addNote (57);
    chord.addNote (60);
    chord.addNote (64);
    bank->addChord (chord, 60);

    // A weak pointer observes the bank without owning it, so it tells whether anybody else still
    // does.
    std::weak_ptr<orvel::ChordBank> watch = bank;

    // Posted from another thread, and the sender drops its pointer at once.
    std::thread sender ([&, b = std::move (bank)] () mutable
    {
        // The local pointer was moved into b, so after the reset the queued delivery is the one
        // owner left. The code uses all 64 bits, so cutting it to 32 would show in the comparison.
        bankChanged.sendAsync (b, 0x1234567890abcdefULL);
        b.reset();
    });
    // Joined before the check below, so that the sender's own pointer is certainly gone and cannot
    // be what keeps the bank alive.
    sender.join();

    EXPECT_FALSE (watch.expired());
    // An assertion that ends the test, because the lines below dereference the received bank.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return received != nullptr; }));

    EXPECT_TRUE (onMessageThread);
    EXPECT_EQ (receivedCode, 0x1234567890abcdefULL);
    EXPECT_EQ (received->name, "Folk");
    EXPECT_EQ (received->sessionId, "session-1");
    ASSERT_NE (received->chordForNote (60), nullptr);
    EXPECT_EQ (received->chordForNote (60)->name, "Am");
    EXPECT_EQ (received->chordForNote (60)->noteCount, 3u);
    EXPECT_EQ (received->chordForNote (60)->notes[2], 64);

    // Releases the last pointer the test holds; the bank then expires only if the finished
    // delivery kept no copy.
    received.reset();
    EXPECT_TRUE (watch.expired());   // the delivery let go of it
}

TEST (OrvelBroadcaster, AsyncDeliveriesArriveOnTheMessageThreadInOrder)
{
    OrvelBroadcaster<int> broadcaster;
    std::vector<int> heard;
    // Starts true and is combined with &=, so a single delivery on another thread turns it false
    // for good.
    bool allOnMessageThread = true;

    auto token = broadcaster.subscribe ([&] (int v)
    {
        allOnMessageThread &= juce::MessageManager::existsAndIsCurrentThread();
        heard.push_back (v);
    });

    std::thread sender ([&] { for (int i = 0; i < 500; ++i) broadcaster.sendAsync (i); });
    sender.join();

    ASSERT_TRUE (testing_support::pumpUntil ([&] { return heard.size() >= 500; }));

    std::vector<int> expected (500);
    // Fills in 0 to 499, so that one comparison catches a lost, repeated or reordered delivery.
    std::iota (expected.begin(), expected.end(), 0);
    EXPECT_EQ (heard, expected);
    EXPECT_TRUE (allOnMessageThread);
}

TEST (OrvelBroadcaster, ADeliveryArrivingAfterTheBroadcasterIsGoneDoesNothing)
{
    // Held by pointer so that the test can destroy it while a delivery is still queued.
    auto broadcaster = std::make_unique<OrvelBroadcaster<int>>();
    int calls = 0;
    auto token = broadcaster->subscribe ([&] (int) { ++calls; });   // kept alive throughout

    broadcaster->sendAsync (1);
    broadcaster.reset();

    bool later = false;
    // Posted after the delivery, so once this has run the earlier message has had its turn, and
    // zero calls means it was dropped and not merely pending.
    juce::MessageManager::callAsync ([&] { later = true; });
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return later; }));
    EXPECT_EQ (calls, 0);
}

TEST (OrvelBroadcaster, TellsItsOwnerWhenItsFirstListenerComesAndItsLastGoes)
{
    auto broadcaster = std::make_unique<OrvelBroadcaster<int>>();
    std::vector<bool> told;
    // Told true when the number of listeners leaves zero and false when it returns there, not for
    // each subscription: the second subscribe below adds nothing to the list.
    broadcaster->setListenedCallback ([&] (bool listened) { told.push_back (listened); });

    auto first = broadcaster->subscribe ([] (int) {});
    auto second = broadcaster->subscribe ([] (int) {});
    EXPECT_EQ (told, std::vector<bool> { true });
    EXPECT_TRUE (broadcaster->hasListeners());

    first.reset();
    // A copy shares the one subscription, which ends when the last copy is released.
    auto copy = second;
    second.reset();
    EXPECT_EQ (told, std::vector<bool> { true });   // the copy still listens

    copy.reset();
    EXPECT_EQ (told, (std::vector<bool> { true, false }));
    EXPECT_FALSE (broadcaster->hasListeners());

    // A listener that lets its own token go while it is called.
    std::shared_ptr<int> once;
    // The token is captured by reference, so the callback can release the subscription it is
    // running under. Subscribing reports true, and the reset inside send (1) reports false.
    once = broadcaster->subscribe ([&] (int) { once.reset(); });
    broadcaster->send (1);
    EXPECT_EQ (told, (std::vector<bool> { true, false, true, false }));

    // A token that outlives its broadcaster tells nobody.
    auto last = broadcaster->subscribe ([] (int) {});
    broadcaster.reset();
    last.reset();
    // The fifth entry comes from subscribing `last`; neither destroying the broadcaster nor the
    // reset after it adds a sixth.
    EXPECT_EQ (told, (std::vector<bool> { true, false, true, false, true }));
}

//==============================================================================
TEST (OrvelChangeEvent, ADeletedHandleLeavesNoCallbackBehind)
{
    OrvelChangeEvent<int> event;
    std::vector<std::string> calls;

    std::unique_ptr<OrvelChangeListener> a (event.on ([&] (int v) { calls.push_back ("a" + std::to_string (v)); }));
    std::unique_ptr<OrvelChangeListener> b (event.on ([&] (int v) { calls.push_back ("b" + std::to_string (v)); }));
    std::unique_ptr<OrvelChangeListener> c (event.on ([&] (int v) { calls.push_back ("c" + std::to_string (v)); }));
    // An empty function still gets a listener entry, and emit has to pass over it, because calling
    // an empty std::function throws.
    std::unique_ptr<OrvelChangeListener> empty (event.on ({}));

    b.reset();
    event.emit (7);

    EXPECT_EQ (calls, (std::vector<std::string> { "a7", "c7" }));
    // The three are a, c and the empty one; b no longer counts.
    EXPECT_EQ (event.getNumListeners(), 3u);
}

TEST (OrvelChangeEvent, HandlesMayBeDeletedDuringEmit)
{
    OrvelChangeEvent<int> event;
    std::vector<std::string> calls;
    // Declared before the callbacks are made, so that the first one can reach its own handle and
    // c's.
    std::unique_ptr<OrvelChangeListener> a, b, c;

    a.reset (event.on ([&] (int v)
    {
        calls.push_back ("a" + std::to_string (v));
        // The callback goes on to use its captures after this line, so deleting the handle must
        // not destroy the function that is still running.
        a.reset();   // its own handle
        c.reset();   // one not yet called
    }));
    b.reset (event.on ([&] (int v) { calls.push_back ("b" + std::to_string (v)); }));
    c.reset (event.on ([&] (int v) { calls.push_back ("c" + std::to_string (v)); }));

    event.emit (1);
    event.emit (2);

    // In the first emit a removes itself and c, which leaves b to be called; in the second b is
    // the only listener.
    EXPECT_EQ (calls, (std::vector<std::string> { "a1", "b1", "b2" }));
    EXPECT_EQ (event.getNumListeners(), 1u);
}

TEST (OrvelChangeEvent, ListenersMayBeAddedDuringEmit)
{
    OrvelChangeEvent<std::tuple<bool, juce::String>> event;
    std::vector<juce::String> calls;
    // Growing this vector inside a callback moves the unique pointers but not the handles they
    // own.
    std::vector<std::unique_ptr<OrvelChangeListener>> handles;

    handles.emplace_back (event.on ([&] (std::tuple<bool, juce::String> v)
    {
        calls.push_back ("first " + std::get<1> (v));

        // The size check allows one addition in each of the two emits: 1 handle becomes 2, then 2
        // become 3.
        if (handles.size() < 3)
            handles.emplace_back (event.on ([&] (std::tuple<bool, juce::String> w) { calls.push_back ("added " + std::get<1> (w)); }));
    }));

    event.emit ({ true, "one" });
    event.emit ({ false, "two" });

    // Unlike the broadcaster, an emit does not reach listeners added while it runs. The one added
    // during "one" is first called with "two", and the one added during "two" is not called at
    // all.
    EXPECT_EQ (calls, (std::vector<juce::String> { "first one", "first two", "added two" }));
    EXPECT_EQ (handles.size(), 3u);
}

TEST (OrvelChangeEvent, AHandleOutlivingItsEventIsSafeToDelete)
{
    // Declared outside the block, so the event is destroyed first and the handle is left without
    // it.
    std::unique_ptr<OrvelChangeListener> handle;

    {
        OrvelChangeEvent<int> event;
        handle.reset (event.on ([] (int) {}));
    }

    handle.reset();
    // There is no value to compare; the test passes by getting through the deletion.
    SUCCEED();
}
