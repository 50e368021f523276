#include "core/model/ChordJson.h"
#include "OrvelApp.h"
#include "core/platform/Platform.h"
#include "PrivateTextFile.h"
#include "core/json/UntrustedJson.h"
#include "core/json/VarConversion.h"

// The settings file: one JSON object of 17 keys, read once per process and rewritten
// whole by every save.

namespace
{
namespace FILE_LOCAL
{
    // A settings file that cannot be read as a JSON object may still hold the user's
    // history in a form we cannot read: move it aside, under "data.json.bad-" and the
    // time, before any save can replace it. The copy is the user's alone, whatever the
    // rights of the file it came from. Returns whether the file was moved.
    bool moveUnreadableFileAside (const juce::File& file)
    {
        const auto stamp = juce::Time::getCurrentTime().formatted ("%Y%m%d-%H%M%S");
        auto backup = file.getSiblingFile (file.getFileName() + ".bad-" + stamp);

        if (backup.exists())
            backup = backup.getNonexistentSibling (false);

        platform::restrictToOwner (file);

        if (! file.moveFileTo (backup))
            return false;

        platform::restrictToOwner (backup);
        return true;
    }

    enum class FileText { read, tooLarge, unreadable };

    // The whole file as text, unless it is larger than `maxBytes` or reading it failed
    // (it could not be opened, or an input/output error).
    FileText readWholeFile (const juce::File& file, size_t maxBytes, juce::String& text)
    {
        if (file.getSize() > (juce::int64) maxBytes)
            return FileText::tooLarge;

        juce::FileInputStream in (file);

        if (in.failedToOpen())
            return FileText::unreadable;

        juce::MemoryOutputStream data;
        data.writeFromInputStream (in, (juce::int64) maxBytes + 1);

        if (in.getStatus().failed())
            return FileText::unreadable;

        if (data.getDataSize() > maxBytes)
            return FileText::tooLarge;

        text = data.toString();
        return FileText::read;
    }

    template <typename Element, typename Reader>
    bool readListInto (const juce::var& value, std::vector<Element>& out, Reader&& read)
    {
        auto* items = value.getArray();

        if (! value.isArray() || items == nullptr)
            return false;

        out.clear();
        out.reserve ((size_t) items->size());

        for (const auto& item : *items)
            out.push_back (read (item));

        return true;
    }
}
}

juce::File OrvelApp::getSettingsFile() const
{
    return platform::getRoamingAppDataFolder().getChildFile ("vorn-orvel").getChildFile ("data.json");
}

void OrvelApp::loadSettings()
{
    if (settingsLoaded.load())
        return;

    const auto file = getSettingsFile();

    if (platform::isExistingFile (file))
    {
        juce::String text;
        juce::var value;

        switch (FILE_LOCAL::readWholeFile (file, JsonLimits::maxSettingsFileBytes, text))
        {
            case FILE_LOCAL::FileText::read:
                // Text that is not JSON, or that the guard refuses, leaves the value void.
                parseUntrustedJson (text, value, JsonLimits::maxSettingsFileBytes);
                break;

            case FILE_LOCAL::FileText::tooLarge:
                break;   // beyond what is read at all: as if it were not JSON

            case FILE_LOCAL::FileText::unreadable:
                // Not bad content: the file may be whole and readable again later. Keep
                // it as it is and write nothing over it in this process.
                savingRefused = true;
                break;
        }

        if (value.getDynamicObject() == nullptr && ! savingRefused.load() && ! FILE_LOCAL::moveUnreadableFileAside (file))
            savingRefused = true;   // the only copy stays where it is: never save over it

        settingsFromJson (value);
    }
    else
    {
        installId = makeInstallId();
    }

    settingsLoaded = true;
}

bool OrvelApp::saveSettings()
{
    // One save at a time, building its text and replacing the file, so that an older
    // state can never be written after a newer one.
    const juce::ScopedLock sl (saveLock);

    if (savingRefused.load())
        return false;

    // Cleared before the text is built, so a change made meanwhile is saved next time;
    // set again when the file could not be replaced, so the change is not lost.
    dirty = false;

    const auto text = juce::JSON::toString (settingsToJson());

    if (replaceWithPrivateText (getSettingsFile(), text))
        return true;

    dirty = true;
    return false;
}

juce::var OrvelApp::settingsToJson() const
{
    juce::Array<juce::var> saved, history, packs;

    {
        const juce::ScopedLock sl (listLock);

        for (const auto& bank : savedChordBanks)
            saved.add (bank != nullptr ? chordBankToVar (*bank) : chordBankToVar (orvel::ChordBank ({}, {})));

        for (const auto& entry : chordBankHistory)
            history.add (responseToVar (entry));

        for (const auto& pack : chordPacks)
            packs.add (chordPackToVar (pack));
    }

    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty ("version", 1);
    object->setProperty ("apiToken", apiToken.get());
    object->setProperty ("username", username);
    object->setProperty ("credits", (int) credits);
    object->setProperty ("updateHasNagged", updateHasNagged);
    object->setProperty ("lang", lang);
    object->setProperty ("velocityLevel", (int) velocityLevel);
    object->setProperty ("strumDelayMs", (int) strumDelayMs);
    object->setProperty ("velocityHumanize", (int) velocityHumanize);
    object->setProperty ("strumDirection", (int) (int32_t) (strumDirection & 0xffffffff));
    object->setProperty ("strumHumanize", strumHumanize);
    object->setProperty ("chordTriggerCount", (int) chordTriggerCount.load());
    object->setProperty ("chordTriggerDeltaCount", (int) chordTriggerDeltaCount.load());
    object->setProperty ("installId", juce::String::fromUTF8 (installId.data(), (int) installId.size()));
    object->setProperty ("savedChordBanks", saved);
    object->setProperty ("chordBankHistory", history);
    object->setProperty ("chord_packs", packs);
    return object.get();
}

void OrvelApp::settingsFromJson (const juce::var& value)
{
    auto* object = value.getDynamicObject();

    if (object == nullptr)
    {
        installId = makeInstallId();
        return;
    }

    const auto has = [object] (const char* key) { return object->hasProperty (key); };
    const auto get = [object] (const char* key) { return object->getProperty (key); };

    apiToken.set (get ("apiToken").toString());

    if (has ("username"))
        username = get ("username").toString();

    credits = varToInt32 (get ("credits"));
    updateHasNagged = varToBool (get ("updateHasNagged"));

    if (has ("lang"))              lang = get ("lang").toString();
    if (has ("velocityLevel"))     velocityLevel = varToLowByte (get ("velocityLevel"));
    if (has ("strumDelayMs"))      strumDelayMs = varToInt32 (get ("strumDelayMs"));
    if (has ("velocityHumanize"))  velocityHumanize = varToLowByte (get ("velocityHumanize"));
    if (has ("strumDirection"))    strumDirection = (int64_t) varToInt32 (get ("strumDirection"));
    if (has ("strumHumanize"))     strumHumanize = (double) get ("strumHumanize");

    chordTriggerCount = varToInt32 (get ("chordTriggerCount"));
    chordTriggerDeltaCount = varToInt32 (get ("chordTriggerDeltaCount"));

    installId = has ("installId") ? get ("installId").toString().toStdString() : makeInstallId();

    // Each list is read in full first and swapped in under the lock, so readers on other
    // threads see the old list or the new one, and wait no longer than the swap.
    std::vector<std::shared_ptr<orvel::ChordBank>> saved;
    std::vector<ChordBankResponse> history;
    std::vector<ChordPack> packs;

    const auto readSaved   = FILE_LOCAL::readListInto (get ("savedChordBanks"), saved, chordBankFromVar);
    const auto readHistory = FILE_LOCAL::readListInto (get ("chordBankHistory"), history, responseFromVar);
    const auto readPacks   = FILE_LOCAL::readListInto (get ("chord_packs"), packs, chordPackFromVar);

    const juce::ScopedLock sl (listLock);

    if (readSaved)    std::swap (savedChordBanks, saved);
    if (readHistory)  std::swap (chordBankHistory, history);
    if (readPacks)    std::swap (chordPacks, packs);
}
