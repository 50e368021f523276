#pragma once

#include "core/model/ChordBankResponse.h"
#include "core/model/ChordPack.h"
#include "core/events/OrvelBroadcaster.h"
#include "core/events/OrvelChangeEvent.h"
#include "Route.h"
#include "SharedText.h"
#include "service/APIClient.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

// The one application object of the process, shared by every plug-in instance and
// editor. Its stored part lives in the settings file.
//
// Results of the client's requests arrive on the message thread and are dropped once
// this object is gone; its destructor stops every request still running first.
//
// Threads: everything is used on the message thread, except
//  - the usage counters and `dirty`, which the audio thread changes (atomics);
//  - `telemetrySent` and `packSyncRunning`, tested and set in one step (atomics);
//  - the token, read by isLoggedIn on any thread (SharedText);
//  - the three lists, which the host's state thread and the start-up worker read while
//    the message thread changes them: hold `listLock` around every use.
class OrvelApp
{
public:
    // Loads the settings file the first time it is called in the process. The client
    // talks to the service addresses the plug-in was built with.
    OrvelApp();

    // The same, with the client talking to the given chord API (path "/api") and
    // account service instead (tests aim it at a loopback service).
    OrvelApp (juce::String chordApiUrl, juce::String accountServiceUrl);

    // Cancels the client's requests and waits for their workers before anything else
    // goes away. Runs on the message thread, or once no message loop runs any more (the
    // process-wide instance goes at process exit or when the plug-in is unloaded), so no
    // result callback can be running meanwhile.
    ~OrvelApp();

    // The process-wide instance, created on first use. Once it exists the call neither
    // blocks nor allocates.
    static OrvelApp& getInstance();

    //==== settings file ==================================================================
    juce::File getSettingsFile() const;
    void loadSettings();

    // Writes the whole state to the settings file; false when the file was not replaced.
    // Saves from several threads are written one after another, each whole.
    bool saveSettings();
    juce::var settingsToJson() const;
    void settingsFromJson (const juce::var& value);

    //==== account and language ===========================================================
    void setApiToken (const juce::String& token);
    void setLanguage (const juce::String& code);

    //==== session actions ================================================================
    bool isLoggedIn();
    LoginResponse login (const juce::String& email, const juce::String& password);
    // Both return whether the request went to the service. A request refused before it
    // was sent (nobody signed in, no bank to modify, another request running) returns
    // false, having already called `done` with false.
    bool generateNewSession (const juce::String& prompt, std::function<void (bool)> done);
    bool modifyChords (const juce::String& prompt, std::shared_ptr<orvel::ChordBank> bank, std::function<void (bool)> done);
    void handleChordBankResponse (ChordBankResponse response, std::function<void (bool)> done, std::shared_ptr<orvel::ChordBank> previousBank);
    void carryFavourites (ChordBankResponse& response, const std::shared_ptr<orvel::ChordBank>& previousBank);

    //==== background work ================================================================
    void loadPacks();
    void sendTelemetry();

    //==== members ========================================================================
    std::atomic<bool> settingsLoaded { false };
    std::atomic<bool> dirty { false };
    SharedText apiToken;
    juce::String username;
    std::string installId;
    uint8_t velocityLevel = 80;
    int32_t strumDelayMs = 5;
    double strumHumanize = 0.0;
    uint8_t velocityHumanize = 0;
    int64_t strumDirection = 0;
    int32_t credits = 0;
    bool updateHasNagged = false;
    juce::String lang;

    // Guards the three lists below. Never taken on the audio thread.
    juce::CriticalSection listLock;
    std::vector<std::shared_ptr<orvel::ChordBank>> savedChordBanks;
    std::vector<ChordBankResponse> chordBankHistory;
    std::vector<ChordPack> chordPacks;

    std::atomic<int32_t> chordTriggerCount { 0 };
    std::atomic<int32_t> chordTriggerDeltaCount { 0 };

    APIClient api;

    juce::String pluginHostDesc;
    juce::String latestVersion;
    bool updateAvailable = false;
    std::atomic<bool> telemetrySent { false };
    std::atomic<bool> packSyncRunning { false };

    OrvelBroadcaster<Route> routeChanged;
    OrvelChangeEvent<int> creditsChanged;
    OrvelChangeEvent<bool> generatingChanged;
    OrvelChangeEvent<std::tuple<bool, juce::String>> errorChanged;
    OrvelBroadcaster<juce::String> languageChanged;
    OrvelBroadcaster<juce::String, bool> updateFound;
    OrvelBroadcaster<bool> needMoreCredits;
    OrvelBroadcaster<bool> packsUpdated;

private:
    // Wraps a result callback so that it does nothing once this object is destroyed.
    template <typename Callback>
    Callback whileAlive (Callback callback) const
    {
        return [weak = std::weak_ptr<const int> (lifetime), callback] (auto... args)
        {
            if (const auto alive = weak.lock())
                callback (std::move (args)...);
        };
    }

    APIClient::BankCallback bankResultHandler (std::function<void (bool)> done, std::shared_ptr<orvel::ChordBank> previousBank);
    void packIdsReceived (std::optional<ChordPackResponse> reply);
    void packsReceived (std::optional<ChordPackResponse> reply);
    TelemetryRequest makeUsageReport();
    void usageReplyReceived (std::optional<TelemetryResponse> reply);

    // Alive exactly as long as this object; the callbacks above hold it weakly.
    std::shared_ptr<const int> lifetime = std::make_shared<const int> (0);

    // Held by saveSettings from building the text to replacing the file. Never taken on
    // the audio thread.
    juce::CriticalSection saveLock;

    // Set when loading found a settings file that must not be replaced in this process:
    // one that could not be read at all, or an unreadable one that could not be moved
    // aside. saveSettings then writes nothing.
    std::atomic<bool> savingRefused { false };

    JUCE_DECLARE_NON_COPYABLE (OrvelApp)
};

// A new install id: xxxx-xx-4xx-axx-xxxxxxxxxxxx in lowercase hexadecimal.
std::string makeInstallId();

// Whether `candidate` names a newer version than `current` (first three parts compared).
bool isNewerVersion (const juce::String& current, const juce::String& candidate);
