#include "AppEventLog.h"

namespace testing_support
{

AppEventLog::AppEventLog (OrvelApp& app)
{
    changeListeners.emplace_back (app.generatingChanged.on ([this] (bool on) { log.add ("generating " + juce::String ((int) on)); }));
    changeListeners.emplace_back (app.errorChanged.on ([this] (std::tuple<bool, juce::String> e)
    {
        log.add ("error " + juce::String ((int) std::get<0> (e)) + " " + std::get<1> (e));
    }));
    changeListeners.emplace_back (app.creditsChanged.on ([this] (int c) { log.add ("credits " + juce::String (c)); }));

    broadcastTokens.push_back (app.needMoreCredits.subscribe ([this] (bool verify) { log.add ("needMoreCredits " + juce::String ((int) verify)); }));
    broadcastTokens.push_back (app.packsUpdated.subscribe ([this] (bool b) { log.add ("packsUpdated " + juce::String ((int) b)); }));
    broadcastTokens.push_back (app.updateFound.subscribe ([this] (juce::String version, bool show)
    {
        log.add ("updateFound " + version + " " + juce::String ((int) show));
    }));
    broadcastTokens.push_back (app.languageChanged.subscribe ([this] (juce::String code) { log.add ("language " + code); }));
    broadcastTokens.push_back (app.routeChanged.subscribe ([this] (Route r) { log.add ("route " + juce::String ((int) r)); }));
}

AppEventLog::~AppEventLog()
{
    *alive = false;
}

std::function<void (bool)> AppEventLog::done()
{
    return [this, alive = alive] (bool ok)
    {
        if (*alive)
            log.add ("done " + juce::String ((int) ok));
    };
}

int AppEventLog::numDone() const
{
    int n = 0;

    for (const auto& e : log)
        if (e.startsWith ("done "))
            ++n;

    return n;
}

} // namespace testing_support
