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

// The home folder this process runs with now (HOME): a TemporaryHome's, or the one
// CTest gave a test of the host programs.
juce::File currentHome();

// How long a test waits for something that has to happen before it counts it as hung.
// Every wait ends as soon as what it waits for has happened, so this only has to be far
// beyond the slowest run there is: ThreadSanitizer on a busy 2-core machine takes
// seconds for what takes an idle machine milliseconds.
inline constexpr int hangTimeoutMs = 120 * 1000;

// Runs the message loop until the condition holds; false when it still did not after
// hangTimeoutMs.
bool pumpUntil (const std::function<bool()>& condition);

// Runs the message loop until every message posted before this call (asynchronous
// calls, async updates, timer callbacks that fell due) has been delivered. What those
// messages post in turn may still be waiting.
void pumpPostedMessages();

// Runs the message loop for the given time: for stress loops, never to wait for
// something to happen.
void pumpMessages (int milliseconds);

// Runs the message loop until a timer of the given interval, started now, has fired the
// given number of times: long enough that any timer of that interval or a shorter one
// that ran meanwhile would have fired too, whatever the machine's speed. For showing
// that a timer did not run.
void pumpWhileATimerFires (int intervalMs, int times);

} // namespace testing_support
