#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace testing_support
{

// A fresh, empty home folder for the duration of a scope: HOME points at it and
// XDG_CONFIG_HOME is unset, so nothing touches the real user's files.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    juce::File getFolder() const { return folder; }

    // Where the plug-in keeps its settings file under this home.
    juce::File getSettingsFile() const;

private:
    juce::File folder;
    juce::String previousHome;
};

// Runs the message loop for the given time.
void pumpMessages (int milliseconds);

// Runs the message loop until the condition holds or the time runs out; returns
// whether it held.
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

} // namespace testing_support
