#include "ChordPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace
{
namespace FILE_LOCAL
{
    uint8_t clampNote (int value) noexcept
    {
        return (uint8_t) juce::jlimit (0, 127, value);
    }

    // The low 32 bits of the system time in 100-nanosecond ticks.
    uint32_t shuffleSeed() noexcept
    {
        using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
        const auto ticks = std::chrono::duration_cast<Ticks> (std::chrono::system_clock::now().time_since_epoch()).count();
        return (uint32_t) (uint64_t) ticks;
    }
}
}

ChordPlayer::ChordPlayer()
    : shuffleGenerator (FILE_LOCAL::shuffleSeed())
{
    random.setSeedRandomly();

    for (auto* events : { &triggerKeyEvents, &outputNoteEvents })
        events->setListenedCallback ([this] (bool listened) { listenedChanged (listened); });

    announcementsLost.setListenedCallback ([this] (bool listened) { listenedChanged (listened); });
}

ChordPlayer::~ChordPlayer()
{
    // A token let go later finds nobody to tell.
    for (auto* events : { &triggerKeyEvents, &outputNoteEvents })
        events->setListenedCallback (nullptr);

    announcementsLost.setListenedCallback (nullptr);
    stopTimer();
}

//==============================================================================
void ChordPlayer::setUsageCounters (std::atomic<int32_t>* total, std::atomic<int32_t>* delta, std::atomic<bool>* dirtyFlag) noexcept
{
    chordTriggerCount = total;
    chordTriggerDeltaCount = delta;
    dirty = dirtyFlag;
}

void ChordPlayer::setStrumDirection (int64_t direction) noexcept
{
    switch (direction)
    {
        case 1:  playMode = 0; descending = 0; break;
        case 2:  playMode = 1; descending = 1; break;
        case 3:  playMode = 2; break;
        default: playMode = 3; break;
    }
}

void ChordPlayer::announce (AnnouncementQueue::Kind kind, uint8_t number, bool on) noexcept
{
    announcements.push (kind, number, on);
}

void ChordPlayer::countChord() noexcept
{
    if (chordTriggerCount != nullptr)     chordTriggerCount->fetch_add (1, std::memory_order_relaxed);
    if (chordTriggerDeltaCount != nullptr) chordTriggerDeltaCount->fetch_add (1, std::memory_order_relaxed);
    if (dirty != nullptr)                 dirty->store (true, std::memory_order_relaxed);
}

//==============================================================================
void ChordPlayer::noteOn (uint8_t key) noexcept
{
    if (key > 127 || keyDown[key])
        return;

    keyDown[key] = true;
    lastTrigger.store (key, std::memory_order_relaxed);
    announce (AnnouncementQueue::Kind::triggerKey, key, true);

    const Chord* chord = activeBank != nullptr ? activeBank->chordForNote (key) : nullptr;

    const int level = juce::jlimit (0, 127, (int) velocityLevel.load (std::memory_order_relaxed));

    if (chord == nullptr)
    {
        NoteEvent e { key, key, true, 1, (uint8_t) juce::jmax (1, level), 0, false };

        // A note-on that found the queue full never sounds, so its release sends nothing.
        // That keeps the queue from filling up with note-offs, which it could not make
        // room for, when one block brings more presses than it holds.
        playedAsItself[key] = queue.merge (&e, 1) == 0;
        return;
    }

    playedAsItself[key] = false;
    countChord();

    const auto count = (size_t) std::min<uint64_t> (chord->noteCount, Chord::maxNotes);
    int8_t ordered[Chord::maxNotes];
    std::copy (chord->notes, chord->notes + count, ordered);

    const int mode = playMode.load (std::memory_order_relaxed);

    if (mode == 3)
    {
        std::shuffle (ordered, ordered + count, shuffleGenerator);
    }
    else
    {
        const bool fromTop = descending.load (std::memory_order_relaxed) == 1;

        if (fromTop)
            std::sort (ordered, ordered + count, [] (int8_t a, int8_t b) { return (uint8_t) a > (uint8_t) b; });
        else
            std::sort (ordered, ordered + count);

        if (mode == 2)
            descending.store (fromTop ? 0 : 1, std::memory_order_relaxed);
    }

    const int32_t delay = juce::jlimit (0, maxStrumDelayMs, strumDelayMs.load (std::memory_order_relaxed));
    double humanizeFraction = strumHumanize.load (std::memory_order_relaxed);

    if (! std::isfinite (humanizeFraction))
        humanizeFraction = 0.0;

    humanizeFraction = juce::jlimit (0.0, 1.0, humanizeFraction);
    const int velocitySpread = juce::jlimit (0, maxVelocityHumanize, (int) velocityHumanize.load (std::memory_order_relaxed));
    const int transpose = chord->transpose.load();

    NoteEvent batch[Chord::maxNotes];

    for (size_t i = 0; i < count; ++i)
    {
        int32_t noteDelay = delay;

        if (humanizeFraction > 0.0)
        {
            const auto r = (int) std::lround ((double) delay * humanizeFraction);

            if (r != 0)
                noteDelay += random.nextInt (juce::Range<int> (-r, r));
        }

        int velocity = level;

        if (velocitySpread != 0)
            velocity += random.nextInt (juce::Range<int> (-velocitySpread, velocitySpread));

        // A note-on of velocity 0 would be read as a note-off.
        velocity = juce::jlimit (1, 127, velocity);

        batch[i] = { FILE_LOCAL::clampNote (ordered[i] + transpose), key, true, 1, (uint8_t) velocity,
                     (int32_t) i * noteDelay, false, true };
    }

    // The strum offsets are not in order once humanized. Sort by due time keeping the
    // batch's own order for equal times; an insertion sort, as std::stable_sort takes a
    // buffer from the heap.
    for (size_t i = 1; i < count; ++i)
    {
        const auto e = batch[i];
        auto j = i;

        for (; j > 0 && batch[j - 1].msUntilDue > e.msUntilDue; --j)
            batch[j] = batch[j - 1];

        batch[j] = e;
    }

    queue.merge (batch, count);
}

void ChordPlayer::noteOff (uint8_t key) noexcept
{
    if (key > 127)
        return;

    const bool wasDown = keyDown[key];
    keyDown[key] = false;
    announce (AnnouncementQueue::Kind::triggerKey, key, false);

    if (! wasDown)
        return;

    if (playedAsItself[key])
    {
        // Comes out after the key's own note-on, which is never withdrawn.
        playedAsItself[key] = false;
        queue.addNoteOffsDueNow (key, &key, 1, false);
        return;
    }

    // Note-ons of this key that have not sounded yet never will.
    queue.withdraw (key);
    queue.addNoteOffsDueNow (key, letOut[key], letOutCount[key], true);
    letOutCount[key] = 0;
}

void ChordPlayer::releaseAllKeys() noexcept
{
    for (int key = 0; key < 128; ++key)
        if (keyDown[key])
            noteOff ((uint8_t) key);
}

std::optional<NoteEvent> ChordPlayer::popDueEvent() noexcept
{
    NoteEvent e;

    // An event is due once 2 ms or less remain.
    while (queue.popDue (2, e))
    {
        if (e.cancelled)
            continue;

        auto& count = soundingCount[e.note & 127];

        if (e.isNoteOn)
        {
            count = count + 1;

            if (e.fromChord && letOutCount[e.triggerNote] < Chord::maxNotes)
                letOut[e.triggerNote][letOutCount[e.triggerNote]++] = e.note;
        }
        else
        {
            const int32_t remaining = count - 1;

            if (remaining > 0)
            {
                count = remaining;
                continue;   // another chord still holds the note
            }

            count = 0;
        }

        announce (AnnouncementQueue::Kind::outputNote, e.note, e.isNoteOn);
        return e;
    }

    // The block's events are all out: hand its announcements over together.
    announcements.publish();
    return std::nullopt;
}

void ChordPlayer::ageQueue (int32_t elapsedMs) noexcept
{
    queue.age (elapsedMs);
}

//==============================================================================
void ChordPlayer::forgetKeys (bool announceReleases) noexcept
{
    queue.clear();

    for (int key = 0; key < 128; ++key)
    {
        if (keyDown[key] && announceReleases)
            announce (AnnouncementQueue::Kind::triggerKey, (uint8_t) key, false);

        keyDown[key] = false;
        playedAsItself[key] = false;
        letOutCount[key] = 0;
    }
}

bool ChordPlayer::switchToPendingBank() noexcept
{
    const auto request = requestNumber.load (std::memory_order_acquire);

    if (request == seenRequest)
        return false;

    auto* newBank = requestedBank.load (std::memory_order_acquire);
    seenRequest = request;
    const bool changed = newBank != activeBank;
    activeBank = newBank;
    appliedRequest.store (request, std::memory_order_release);
    return changed;
}

void ChordPlayer::setChordBank (std::shared_ptr<orvel::ChordBank> newBank)
{
    std::vector<RetainedBank> released;

    {
        const juce::ScopedLock sl (bankLock);

        bank = newBank;
        const auto request = ++lastRequest;
        retained.push_back ({ request, newBank });

        requestedBank.store (newBank.get(), std::memory_order_release);
        requestNumber.store (request, std::memory_order_release);

        // A bank requested before the last request the audio thread took can no longer
        // be in its hands; everything from that request on may be.
        const auto applied = appliedRequest.load (std::memory_order_acquire);
        auto firstKept = std::find_if (retained.begin(), retained.end(),
                                       [applied] (const RetainedBank& r) { return r.request >= applied; });
        released.assign (std::make_move_iterator (retained.begin()), std::make_move_iterator (firstKept));
        retained.erase (retained.begin(), firstKept);
    }

    // The released banks are destroyed here, outside the lock, on this thread.
}

std::shared_ptr<orvel::ChordBank> ChordPlayer::getChordBank() const
{
    const juce::ScopedLock sl (bankLock);
    return bank;
}

//==============================================================================
void ChordPlayer::listenedChanged (bool listened)
{
    const juce::ScopedLock sl (listenLock);
    const bool wasListened = listenedBroadcasters > 0;
    listenedBroadcasters += listened ? 1 : -1;
    jassert (listenedBroadcasters >= 0 && listenedBroadcasters <= 3);

    if (listenedBroadcasters > 0 && ! wasListened)
    {
        // Nobody took what was announced while no one listened: the new listeners read
        // the present state instead, at the first delivery.
        announcements.discardWaiting();
        stateReadPending = true;

        if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
            startTimer (10);
    }
    else if (listenedBroadcasters == 0)
    {
        stopTimer();
    }
}

void ChordPlayer::deliverAnnouncements()
{
    const auto send = [this] (const AnnouncementQueue::Announcement& a)
    {
        if (a.kind == AnnouncementQueue::Kind::triggerKey)
            triggerKeyEvents.send (a.number, a.on);
        else
            outputNoteEvents.send (a.number, a.on);
    };

    announcements.drain (send);

    const bool lost = announcements.takeOverflow();

    if (stateReadPending.exchange (false) || lost)
    {
        // Some were dropped: send what came before the loss, then have the listeners
        // read the present state, which is at least as new as the loss.
        announcements.drain (send);
        announcementsLost.send();
    }
}
