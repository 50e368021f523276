#pragma once

#include "core/audio/PluginProcessor.h"
#include "support/AppWithFakeService.h"

#include <memory>

namespace testing_support
{

// A plug-in instance working with an OrvelApp of its own (in a fresh home folder, on a
// fresh loopback fake chord service), for pages that generate and modify banks:
//
//     PluginWithFakeService plugin;
//     ASSERT_TRUE (plugin.start (settingsWithHistoryAndPacks (signedIn ("tok"))));
//     plugin.service().reply ("POST", "/api/sessions", 200, "...");
//     PromptBuilder page (plugin.processor());
class PluginWithFakeService
{
public:
    PluginWithFakeService() = default;
    ~PluginWithFakeService();

    // Starts the service, builds the app (which reads the settings text, when there is
    // one) and the plug-in instance.
    bool start (const juce::String& settingsText);

    OrvelApp& app() { return *env.app; }
    FakeChordService& service() { return env.service; }
    VornorvelAudioProcessor& processor() { return *plugin; }

    // The number of history entries, and the newest one.
    size_t historySize();
    ChordBankResponse newestEntry();

    AppWithFakeService env;

private:
    std::unique_ptr<VornorvelAudioProcessor> plugin;
};

} // namespace testing_support
