/*
 * Turns the app's notifications into lines of text in one log, in the order they arrive, so that a
 * sequence of events can be compared as strings. The constructor subscribes to the app's change
 * listeners and broadcasts, and done() makes completion callbacks that write to the same log.
 * Everything goes through add, which marks events from the wrong thread.
 */
#include "AppEventLog.h"

namespace testing_support
{

AppEventLog::AppEventLog (OrvelApp& app)
{
    changeListeners.emplace_back (app.generatingChanged.on ([this] (bool on) { add ("generating " + juce::String ((int) on)); }));
    changeListeners.emplace_back (app.errorChanged.on ([this] (std::tuple<bool, juce::String> e)
    {
        add ("error " + juce::String ((int) std::get<0> (e)) + " " + std::get<1> (e));
    }));
    changeListeners.emplace_back (app.creditsChanged.on ([this] (int c) { add ("credits " + juce::String (c)); }));

    broadcastTokens.push_back (app.needMoreCredits.subscribe ([this] (bool verify) { add ("needMoreCredits " + juce::String ((int) verify)); }));
    broadcastTokens.push_back (app.packsUpdated.subscribe ([this] (bool b) { add ("packsUpdated " + juce::String ((int) b)); }));
    broadcastTokens.push_back (app.updateFound.subscribe ([this] (juce::String version, bool show)
    {
        add ("updateFound " + version + " " + juce::String ((int) show));
    }));
    broadcastTokens.push_back (app.languageChanged.subscribe ([this] (juce::String code) { add ("language " + code); }));
    broadcastTokens.push_back (app.routeChanged.subscribe ([this] (Route r) { add ("route " + juce::String ((int) r)); }));
}

void AppEventLog::add (const juce::String& event)
{
    // Without a message manager, events are marked too: "credits 33" becomes "off-thread credits
    // 33".
    log.add (juce::MessageManager::existsAndIsCurrentThread() ? event : "off-thread " + event);
}

AppEventLog::~AppEventLog()
{
    *alive = false;
}

std::function<void (bool)> AppEventLog::done()
{
    // The callback holds its own copy of the alive pointer, so it can be called after the log has
    // gone and then does nothing.
    return [this, alive = alive] (bool ok)
    {
        if (*alive)
            add ("done " + juce::String ((int) ok));
    };
}

// Completions marked off-thread don't start with "done " and aren't counted.
int AppEventLog::numDone() const
{
    int n = 0;

    for (const auto& e : log)
        if (e.startsWith ("done "))
            ++n;

    return n;
}

} // namespace testing_support
