/*
 * Runs a processor on an app of its own; start() must have returned true before the accessors or
 * history methods are used.
 */
#include "PluginWithFakeService.h"

namespace testing_support
{

PluginWithFakeService::~PluginWithFakeService()
{
    // The processor was built on env's app, so it goes first.
    plugin.reset();
}

bool PluginWithFakeService::start (const juce::String& settingsText)
{
    if (! env.start (settingsText))
        return false;

    plugin = std::make_unique<VornorvelAudioProcessor> (*env.app);
    return true;
}

size_t PluginWithFakeService::historySize()
{
    const juce::ScopedLock sl (env.app->listLock);
    return env.app->chordBankHistory.size();
}

ChordBankResponse PluginWithFakeService::newestEntry()
{
    // Held until the returned copy is made.
    const juce::ScopedLock sl (env.app->listLock);
    return env.app->chordBankHistory.empty() ? ChordBankResponse() : env.app->chordBankHistory.back();
}

} // namespace testing_support
