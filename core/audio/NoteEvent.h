#pragma once

#include <cstdint>

// One queued MIDI note event of the chord player.
struct NoteEvent
{
    uint8_t note = 0;          // output note, 0 to 127
    uint8_t triggerNote = 0;   // the trigger key that produced it
    bool isNoteOn = false;
    uint8_t channel = 1;       // 1 to 16; the player always uses 1
    uint8_t velocity = 0;
    int32_t msUntilDue = 0;    // goes negative once the event is late
    bool cancelled = false;
    bool fromChord = false;    // a note of a chord, not a key played as itself
    uint32_t sequence = 0;     // queueing order, set by the queue
};
