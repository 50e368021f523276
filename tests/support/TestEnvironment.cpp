#include "TestEnvironment.h"

#include <cstdlib>

namespace testing_support
{

TemporaryHome::TemporaryHome()
{
    previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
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

juce::File TemporaryHome::getSettingsFile() const
{
    return folder.getChildFile (".config/vorn-orvel/data.json");
}

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

} // namespace testing_support
