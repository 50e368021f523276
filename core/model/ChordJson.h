#pragma once

#include "ChordBankResponse.h"
#include "ChordPack.h"
#include "TelemetryRequest.h"

#include <memory>

// JSON forms of the chord model, for the settings file and the chord service.
//
// Writers return objects whose keys are set in the order the file and the service
// expect. Readers never fail: a value that is not an object gives the record's default,
// a scalar of another type is converted (see VarConversion.h), a list that is not an
// array stays empty. Nothing read can make a chord hold more than ten notes (extra notes
// are dropped, the first ten kept) or touch a key outside the 128-entry trigger map.

// A chord: "name", "notes"; the full form adds "favorited" and "transpose" (the chord's
// transposition in semitones; older settings files hold 0 there).
juce::var chordToVar (const Chord& chord, bool shortForm);
Chord chordFromVar (const juce::var& value);

// A bank: "name", "sessionId", "chords" (full form), "triggerMap" (one property per
// mapped key, in key order). The pack flag is not stored.
juce::var chordBankToVar (const orvel::ChordBank& bank);
std::shared_ptr<orvel::ChordBank> chordBankFromVar (const juce::var& value);   // never empty

// A pack's chord list: "name", "chords".
juce::var packBankToVar (const PackBank& packBank);
PackBank packBankFromVar (const juce::var& value);

// A chord pack: "packId", "name", "artist", "artist_url", "chord_banks".
juce::var chordPackToVar (const ChordPack& pack);
ChordPack chordPackFromVar (const juce::var& value);

// A history entry: "statusCode", "credits", "rawResponse", "chords" (the bank). The
// message is not stored. An entry without a bank is written with an empty bank.
juce::var responseToVar (const ChordBankResponse& response);
ChordBankResponse responseFromVar (const juce::var& value);

// A packs reply: an object whose "packs" is an array of chord packs.
ChordPackResponse packsFromVar (const juce::var& value);

// The usage report: its ten members under their own names, in member order.
juce::var telemetryToVar (const TelemetryRequest& report);
