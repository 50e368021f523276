#include "APIClient.h"
#include "core/json/UntrustedJson.h"
#include "core/json/VarConversion.h"

ChordBankResponse parseSessionResponse (const juce::String& replyText, const juce::String& name, uint8_t baseNote)
{
    juce::var reply;

    if (parseUntrustedJson (replyText, reply).failed())
        return { ChordBankStatus::unexpectedResponse, "API response could not be parsed as JSON " };

    auto bank = std::make_shared<orvel::ChordBank> (name, reply.getProperty ("id", {}).toString());

    // "chords" or a chord's "notes" that is missing or not an array reads as empty.
    if (const auto chords = reply.getProperty ("chords", {}); chords.isArray())
    {
        int key = baseNote;

        for (const auto& item : *chords.getArray())
        {
            Chord chord;
            chord.name = item.getProperty ("name", {}).toString();

            if (const auto notes = item.getProperty ("notes", {}); notes.isArray())
                for (const auto& note : *notes.getArray())
                    if (! chord.addNote (varToSignedLowByte (note)))
                        break;   // a chord keeps its first ten notes

            // A chord whose key would pass the last one is kept without a key. The key is
            // checked as an int, before it is narrowed to the map's 8-bit key.
            constexpr uint8_t noKey = 0xff;
            bank->addChord (chord, key < orvel::ChordBank::numKeys ? (uint8_t) key : noKey);
            ++key;
        }
    }

    ChordBankResponse response;
    response.statusCode = varToBool (reply.getProperty ("success", false)) ? ChordBankStatus::ok
                                                                            : ChordBankStatus::generationFailed;
    response.bank = std::move (bank);
    response.credits = varToInt32 (reply.getProperty ("newCreditBalance", 0));
    response.rawResponse = reply.getProperty ("rawResponse", {}).toString();
    return response;
}
