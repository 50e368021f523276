/*
 * Looks for a thread by comparing the name with each comm file under /proc/self/task, less its
 * trailing newline.
 */
#include "ProcessThreads.h"

namespace testing_support
{

bool isThreadRunning (const juce::String& name)
{
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trimCharactersAtEnd ("\n") == name)
            return true;

    return false;
}

} // namespace testing_support
