#pragma once

#include "AnnouncementQueue.h"
#include "core/model/ChordBank.h"
#include "NoteEvent.h"
#include "NoteEventQueue.h"
#include "core/events/OrvelBroadcaster.h"
#include "core/model/RelaxedAtomic.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <optional>
#include <random>
#include <vector>

// Turns trigger keys into timed chord notes. noteOn, noteOff, popDueEvent, ageQueue,
// releaseAllKeys, silence and takePendingBank run on the audio thread and never allocate,
// free or wait. setChordBank may be called from any other thread; the new bank reaches the
// audio thread at its next takePendingBank, and replaced banks are released on the setting
// thread, never on the audio thread. Announcements are delivered on the message thread;
// those of a block's keys and notes are handed over once popDueEvent finds nothing more
// due (and at once by silence and by a change of bank).
//
// The player delivers its announcements every 10 ms while anyone listens to them (an open
// window does), and does no work on the message thread while no one does: what it
// announces meanwhile is not kept, and a listener that comes is told to read the present
// state (announcementsLost).
class ChordPlayer : private juce::Timer
{
public:
    // Play settings accept any value; the player keeps to these ranges when it plays.
    static constexpr int32_t maxStrumDelayMs = 150;
    static constexpr int maxVelocityHumanize = 70;

    ChordPlayer();
    ~ChordPlayer() override;

    //==== audio thread ===================================================================
    void noteOn (uint8_t key) noexcept;
    void noteOff (uint8_t key) noexcept;
    std::optional<NoteEvent> popDueEvent() noexcept;

    // Lowers the due time of every queued event.
    void ageQueue (int32_t elapsedMs) noexcept;

    // Releases every held trigger key, as if each had been let go.
    void releaseAllKeys() noexcept;

    // Stops everything at once, for when the host bypasses or stops the plug-in: every
    // held trigger key is let go, every pending event is dropped, and noteOff (uint8_t)
    // is called for every note that sounds (endSoundingNotes).
    template <typename NoteOffFn>
    void silence (NoteOffFn&& noteOff) noexcept
    {
        forgetKeys (true);
        endSoundingNotes (noteOff);
    }

    // Switches to the bank most recently given to setChordBank. A change of bank object
    // (to or from none included) drops the queue, so that no note-on still to come in a
    // strum sounds, forgets the held keys, calls noteOff (uint8_t) for every note that
    // sounds (endSoundingNotes) and sets allNotesOffPending. Returns whether a bank is
    // now being played.
    template <typename NoteOffFn>
    bool takePendingBank (NoteOffFn&& noteOff) noexcept
    {
        if (switchToPendingBank())
        {
            forgetKeys (false);
            endSoundingNotes (noteOff);
            allNotesOffPending.store (true, std::memory_order_release);
        }

        return activeBank != nullptr;
    }

    bool isPlayingBank() const noexcept { return activeBank != nullptr; }

    // How many let-out note-ons hold the note now, and whether the trigger key is held.
    // Also read on the message thread, which then sees a recent value.
    int getSoundingCount (uint8_t note) const noexcept { return soundingCount[note & 127]; }
    bool isKeyDown (uint8_t key) const noexcept { return keyDown[key & 127]; }

    size_t getNumQueuedEvents() const noexcept { return queue.size(); }
    const NoteEventQueue& getQueue() const noexcept { return queue; }

    //==== any thread but the audio thread ================================================
    void setChordBank (std::shared_ptr<orvel::ChordBank> newBank);
    std::shared_ptr<orvel::ChordBank> getChordBank() const;

    // The counters that each played chord adds to (nullptr: no counting).
    void setUsageCounters (std::atomic<int32_t>* total, std::atomic<int32_t>* delta, std::atomic<bool>* dirtyFlag) noexcept;

    //==== message thread =================================================================
    // Sends the announcements waiting from the audio thread; also runs on a timer while
    // anyone listens to the three broadcasters below.
    void deliverAnnouncements();

    // How many times the player has delivered its announcements of its own accord (on
    // its timer) since it was made.
    int getNumTimedDeliveries() const noexcept { return timedDeliveries; }

    OrvelBroadcaster<uint8_t, bool> triggerKeyEvents;   // (key, pressed)
    OrvelBroadcaster<uint8_t, bool> outputNoteEvents;   // (note, on)

    // Sent when announcements were lost because the message thread fell too far behind
    // (it can be blocked for seconds), and at the first delivery after the player gained
    // its first listener, as nothing announced while no one listened was kept: listeners
    // that follow the two above read the held keys and sounding notes again (isKeyDown,
    // getSoundingCount). Everything announced before the loss has been sent by then.
    OrvelBroadcaster<> announcementsLost;

    // -1 until a trigger key is pressed, then the last one pressed.
    std::atomic<int> lastTrigger { -1 };
    std::atomic<bool> allNotesOffPending { false };

    // Play settings, written by the controls while the audio thread reads them.
    std::atomic<int32_t> strumDelayMs { 0 };
    std::atomic<double> strumHumanize { 0.0 };
    std::atomic<int32_t> playMode { 3 };      // 3 random, 2 alternating, 0 and 1 fixed
    std::atomic<int32_t> descending { 0 };    // 0 lowest note first, 1 highest first
    std::atomic<uint8_t> velocityLevel { 80 };
    std::atomic<uint8_t> velocityHumanize { 0 };

    // The strum direction as the settings and the direction control number it:
    // 0 random, 1 up, 2 down, 3 alternating; anything else plays in random order.
    void setStrumDirection (int64_t direction) noexcept;

private:
    void timerCallback() override
    {
        ++timedDeliveries;
        deliverAnnouncements();
    }

    // One of the three broadcasters gained its first listener or lost its last one.
    void listenedChanged (bool listened);

    void announce (AnnouncementQueue::Kind kind, uint8_t number, bool on) noexcept;

    // Takes the bank most recently set; true when it is another bank object.
    bool switchToPendingBank() noexcept;

    // Calls noteOff for every note that sounds, which then no longer counts as sounding,
    // and announces it as ended. One note-off a note, however many chords hold it: a
    // note struck again while it sounds is ended first, so the instrument holds it once.
    template <typename NoteOffFn>
    void endSoundingNotes (NoteOffFn& noteOff) noexcept
    {
        for (int note = 0; note < 128; ++note)
        {
            if (soundingCount[note] > 0)
            {
                soundingCount[note] = 0;
                announce (AnnouncementQueue::Kind::outputNote, (uint8_t) note, false);
                noteOff ((uint8_t) note);
            }
        }

        announcements.publish();
    }

    void forgetKeys (bool announceReleases) noexcept;
    void countChord() noexcept;

    //==== audio-thread state =============================================================
    NoteEventQueue queue;
    orvel::ChordBank* activeBank = nullptr;
    uint64_t seenRequest = 0;
    RelaxedAtomic<bool> keyDown[128];            // written here only; read by the UI too
    bool playedAsItself[128] {};                 // the key's press queued the key itself
    uint8_t letOut[128][Chord::maxNotes] {};     // chord notes each held key let out
    uint8_t letOutCount[128] {};
    RelaxedAtomic<int32_t> soundingCount[128];   // written here only; read by the UI too
    juce::Random random;

    // Orders the notes in random mode. One generator for the player's life: seeding a
    // Mersenne Twister per chord costs more than the rest of a chord press together.
    std::mt19937 shuffleGenerator;

    std::atomic<int32_t>* chordTriggerCount = nullptr;
    std::atomic<int32_t>* chordTriggerDeltaCount = nullptr;
    std::atomic<bool>* dirty = nullptr;

    AnnouncementQueue announcements;

    //==== message thread =================================================================
    juce::CriticalSection listenLock;
    int listenedBroadcasters = 0;                // under listenLock
    std::atomic<bool> stateReadPending { false };  // listeners must read the present state
    int timedDeliveries = 0;

    //==== bank hand-over =================================================================
    // The setting threads keep every bank they handed over until the audio thread has
    // moved past it, so the audio thread only ever holds a plain pointer.
    struct RetainedBank
    {
        uint64_t request;
        std::shared_ptr<orvel::ChordBank> bank;
    };

    mutable juce::CriticalSection bankLock;      // never taken on the audio thread
    std::shared_ptr<orvel::ChordBank> bank;      // the bank most recently set
    std::vector<RetainedBank> retained;
    uint64_t lastRequest = 0;
    std::atomic<orvel::ChordBank*> requestedBank { nullptr };
    std::atomic<uint64_t> requestNumber { 0 };
    std::atomic<uint64_t> appliedRequest { 0 };

    JUCE_DECLARE_NON_COPYABLE (ChordPlayer)
};
