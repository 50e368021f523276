#include "core/app/OrvelApp.h"

// The pack sync: ask the service for the ids of the account's packs, and download the
// packs in full only when it lists one that is not stored yet. One sync at a time.

void OrvelApp::loadPacks()
{
    if (! isLoggedIn())
        return;

    // Tested and set in one step: of two callers at once, only one starts a sync.
    if (packSyncRunning.exchange (true))
        return;

    api.fetchPacks (true, whileAlive<APIClient::PacksCallback> ([this] (std::optional<ChordPackResponse> reply)
    {
        packIdsReceived (std::move (reply));
    }));
}

void OrvelApp::packIdsReceived (std::optional<ChordPackResponse> reply)
{
    if (! reply.has_value())
    {
        packSyncRunning = false;
        return;
    }

    loadSettings();

    juce::StringArray storedIds;

    {
        const juce::ScopedLock sl (listLock);

        for (const auto& pack : chordPacks)
            storedIds.add (pack.packId);
    }

    for (const auto& pack : reply->packs)
    {
        if (! storedIds.contains (pack.packId, false))
        {
            api.fetchPacks (false, whileAlive<APIClient::PacksCallback> ([this] (std::optional<ChordPackResponse> full)
            {
                packsReceived (std::move (full));
            }));
            return;
        }
    }

    packSyncRunning = false;
}

void OrvelApp::packsReceived (std::optional<ChordPackResponse> reply)
{
    packSyncRunning = false;

    // A failed download leaves the stored packs as they are.
    if (! reply.has_value())
        return;

    {
        const juce::ScopedLock sl (listLock);
        std::swap (chordPacks, reply->packs);
    }
    // The old list is released here, outside the lock.

    dirty = true;
    saveSettings();
    packsUpdated.send (true);
}
