/*
 * Gives tests a home folder of their own and runs JUCE's message loop for them. pumpUntil() lets
 * the loop run in short slices between looks at its condition, so it belongs on the message
 * thread. pumpPostedMessages() and pumpWhileATimerFires() build on it and turn its timeout into a
 * test failure.
 */
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace testing_support
{

TemporaryHome::TemporaryHome()
{
    previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    // createTempFile() only picks an unused name, so the folder still has to be made.
    folder = juce::File::createTempFile ("vornorvel-home");
    folder.createDirectory();
    ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
}

TemporaryHome::~TemporaryHome()
{
    folder.deleteRecursively();

    if (previousHome.isNotEmpty())
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
}

juce::File currentHome()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
}

juce::File TemporaryHome::getSettingsFile() const
{
    return folder.getChildFile (".config/vorn-orvel/data.json");
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool pumpUntil (const std::function<bool()>& condition)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + hangTimeoutMs;

    while (! condition())
    {
        // The condition is tested before the clock, so one that already holds succeeds without
        // running the loop.
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

void pumpPostedMessages()
{
    // The message queue is first in, first out: once this one is delivered, so is
    // everything posted before it.
    auto delivered = std::make_shared<bool> (false);
    // The callback shares ownership of the flag, so it still exists if the message arrives after
    // the wait has given up.
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });

    if (! pumpUntil ([&] { return *delivered; }))
        ADD_FAILURE() << "the message loop did not deliver a posted message";
}

void pumpWhileATimerFires (int intervalMs, int times)
{
    struct CountingTimer : juce::Timer
    {
        void timerCallback() override { ++fired; }
        int fired = 0;
    };

    CountingTimer timer;
    timer.startTimer (intervalMs);

    if (! pumpUntil ([&] { return timer.fired >= times; }))
        ADD_FAILURE() << "a timer of " << intervalMs << " ms did not fire " << times << " times";
}

} // namespace testing_support
