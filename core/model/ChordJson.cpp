/*
 * Converts chords, banks, packs and history entries to JUCE variants and back, reads packs replies
 * and writes usage reports. Conversion follows the nesting of the data: a pack converts its banks,
 * these their chords, and a response its bank. Writers fill a DynamicObject in key order; readers
 * start from a default record and fill it through the lenient conversions of VarConversion. A key
 * renamed in a writer must be renamed in its reader too.
 */
#include "ChordJson.h"
#include "core/json/VarConversion.h"

namespace
{
namespace FILE_LOCAL
{
    // A new object to be filled in key order.
    juce::DynamicObject::Ptr makeObject()
    {
        // The Ptr made by this return takes the first reference, so the object is freed when its
        // last holder lets go.
        return new juce::DynamicObject();
    }

    // The array held by `value`, or nullptr when it holds none.
    const juce::Array<juce::var>* arrayOf (const juce::var& value)
    {
        return value.isArray() ? value.getArray() : nullptr;
    }

    // Converts the array's items in order. An item that is not an object still adds a default
    // element with the readers used here, so positions hold, which the trigger map's indexes rely
    // on: with a bad item 0, an index of 1 still names the second chord.
    template <typename Element, typename Reader>
    std::vector<Element> readList (const juce::var& value, Reader&& read)
    {
        std::vector<Element> out;

        if (auto* items = arrayOf (value))
        {
            out.reserve ((size_t) items->size());

            for (const auto& item : *items)
                out.push_back (read (item));
        }

        return out;
    }

    juce::var writeChords (const std::vector<Chord>& chords)
    {
        juce::Array<juce::var> items;
        items.ensureStorageAllocated ((int) chords.size());

        // The full form is used for banks and packs alike, so both carry the favourite and
        // transpose marks.
        for (const auto& chord : chords)
            items.add (chordToVar (chord, false));

        return items;
    }
}
}

//==============================================================================
juce::var chordToVar (const Chord& chord, bool shortForm)
{
    auto object = FILE_LOCAL::makeObject();
    object->setProperty ("name", chord.name);

    juce::Array<juce::var> notes;
    // noteCount is a public field, so the limit is applied again here to keep the loop inside the
    // notes array.
    const auto count = juce::jmin (chord.noteCount, Chord::maxNotes);

    for (uint64_t i = 0; i < count; ++i)
        notes.add ((int) chord.notes[i]);

    object->setProperty ("notes", notes);

    if (! shortForm)
    {
        object->setProperty ("favorited", chord.favorited.load());
        object->setProperty ("transpose", (int) chord.transpose.load());
    }

    // The variant takes its own reference, so the object outlives the local Ptr.
    return object.get();
}

Chord chordFromVar (const juce::var& value)
{
    Chord chord;
    auto* object = value.getDynamicObject();

    if (object == nullptr)
        return chord;

    chord.name = object->getProperty ("name").toString();

    // Each number is cut to its signed low byte, so 200 is kept as -56; the loop ends at the
    // eleventh note, which addNote refuses.
    if (auto* notes = FILE_LOCAL::arrayOf (object->getProperty ("notes")))
        for (const auto& note : *notes)
            if (! chord.addNote (varToSignedLowByte (note)))
                break;

    // The short form has neither key; the void values then read as false and 0.
    chord.favorited = varToBool (object->getProperty ("favorited"));
    chord.transpose = varToSignedLowByte (object->getProperty ("transpose"));
    return chord;
}

//==============================================================================
juce::var chordBankToVar (const orvel::ChordBank& bank)
{
    auto object = FILE_LOCAL::makeObject();
    object->setProperty ("name", bank.name);
    object->setProperty ("sessionId", bank.sessionId);
    object->setProperty ("chords", FILE_LOCAL::writeChords (bank.chords));

    auto triggerMap = FILE_LOCAL::makeObject();

    // Free keys are left out. With only key 48 mapped, to chord 0, the object is {"48": 0}.
    for (int key = 0; key < orvel::ChordBank::numKeys; ++key)
        if (const auto index = bank.triggerMap[(size_t) key]; index >= 0)
            triggerMap->setProperty (juce::String (key), index);

    object->setProperty ("triggerMap", triggerMap.get());
    return object.get();
}

std::shared_ptr<orvel::ChordBank> chordBankFromVar (const juce::var& value)
{
    // The constructor sets every key to -1, so keys the loop below skips or never meets stay free.
    auto bank = std::make_shared<orvel::ChordBank> (juce::String(), juce::String());
    auto* object = value.getDynamicObject();

    if (object == nullptr)
        return bank;

    bank->name = object->getProperty ("name").toString();
    bank->sessionId = object->getProperty ("sessionId").toString();
    bank->chords = FILE_LOCAL::readList<Chord> (object->getProperty ("chords"), chordFromVar);

    if (auto* triggerMap = object->getProperty ("triggerMap").getDynamicObject())
    {
        for (const auto& property : triggerMap->getProperties())
        {
            const auto index = varToInt32 (property.value);

            if (index < 0)
                continue;

            const auto key = parseLeadingInt32 (property.name.toString());

            // The index is stored without comparing it with the chord count; chordForNote does
            // that and returns nullptr when it is too large. If two names give the same key, such
            // as "48" and "048", the later one wins.
            if (key >= 0 && key < orvel::ChordBank::numKeys)
                bank->triggerMap[(size_t) key] = index;
        }
    }

    return bank;
}

//==============================================================================
juce::var packBankToVar (const PackBank& packBank)
{
    auto object = FILE_LOCAL::makeObject();
    object->setProperty ("name", packBank.name);
    object->setProperty ("chords", FILE_LOCAL::writeChords (packBank.chords));
    return object.get();
}

PackBank packBankFromVar (const juce::var& value)
{
    PackBank packBank;

    if (auto* object = value.getDynamicObject())
    {
        packBank.name = object->getProperty ("name").toString();
        packBank.chords = FILE_LOCAL::readList<Chord> (object->getProperty ("chords"), chordFromVar);
    }

    return packBank;
}

//==============================================================================
juce::var chordPackToVar (const ChordPack& pack)
{
    juce::Array<juce::var> banks;

    for (const auto& packBank : pack.chord_banks)
        banks.add (packBankToVar (packBank));

    auto object = FILE_LOCAL::makeObject();
    object->setProperty ("packId", pack.packId);
    object->setProperty ("name", pack.name);
    object->setProperty ("artist", pack.artist);
    object->setProperty ("artist_url", pack.artist_url);
    object->setProperty ("chord_banks", banks);
    return object.get();
}

ChordPack chordPackFromVar (const juce::var& value)
{
    ChordPack pack;
    auto* object = value.getDynamicObject();

    if (object == nullptr)
        return pack;

    pack.packId = object->getProperty ("packId").toString();

    // These three are set only when their key is present, so a missing one leaves what ChordPack
    // starts with; a missing packId gives empty text.
    if (object->hasProperty ("name"))        pack.name = object->getProperty ("name").toString();
    if (object->hasProperty ("artist"))      pack.artist = object->getProperty ("artist").toString();
    if (object->hasProperty ("artist_url"))  pack.artist_url = object->getProperty ("artist_url").toString();

    pack.chord_banks = FILE_LOCAL::readList<PackBank> (object->getProperty ("chord_banks"), packBankFromVar);
    return pack;
}

//==============================================================================
juce::var responseToVar (const ChordBankResponse& response)
{
    auto object = FILE_LOCAL::makeObject();
    object->setProperty ("statusCode", (int) response.statusCode);
    object->setProperty ("credits", (int) response.credits);
    object->setProperty ("rawResponse", response.rawResponse);
    // This key holds the whole bank object, not a list of chords. An entry written without a bank
    // therefore reads back with an empty bank, not nullptr.
    object->setProperty ("chords", response.bank != nullptr ? chordBankToVar (*response.bank)
                                                            : chordBankToVar (orvel::ChordBank ({}, {})));
    return object.get();
}

ChordBankResponse responseFromVar (const juce::var& value)
{
    ChordBankResponse response;
    auto* object = value.getDynamicObject();

    // Returns with bank still null and statusCode at ok, so the status alone does not tell that
    // there is a bank.
    if (object == nullptr)
        return response;

    response.statusCode = varToInt32 (object->getProperty ("statusCode"));
    response.credits = varToInt32 (object->getProperty ("credits"));
    response.rawResponse = object->getProperty ("rawResponse").toString();
    response.bank = chordBankFromVar (object->getProperty ("chords"));
    return response;
}

//==============================================================================
ChordPackResponse packsFromVar (const juce::var& value)
{
    ChordPackResponse reply;

    // An array item that is not an object still adds a default pack.
    if (auto* object = value.getDynamicObject())
        reply.packs = FILE_LOCAL::readList<ChordPack> (object->getProperty ("packs"), chordPackFromVar);

    return reply;
}

//==============================================================================
juce::var telemetryToVar (const TelemetryRequest& report)
{
    // Properties keep the order they are set in, so moving a line below changes the written
    // report. The casts store the numbers as the variant's 32-bit integers.
    auto object = FILE_LOCAL::makeObject();
    object->setProperty ("pluginHostDesc", report.pluginHostDesc);
    object->setProperty ("chordTriggerCount", (int) report.chordTriggerCount);
    object->setProperty ("chordTriggerDeltaCount", (int) report.chordTriggerDeltaCount);
    object->setProperty ("operatingSystemType", (int) report.operatingSystemType);
    object->setProperty ("operatingSystemName", report.operatingSystemName);
    object->setProperty ("userLanguage", report.userLanguage);
    object->setProperty ("userRegion", report.userRegion);
    object->setProperty ("orvelLanguage", report.orvelLanguage);
    object->setProperty ("historySize", (int) report.historySize);
    object->setProperty ("orvelPluginVersion", report.orvelPluginVersion);
    return object.get();
}
