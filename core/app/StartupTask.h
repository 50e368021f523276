#pragma once

#include <functional>

// Work a plug-in instance defers until shortly after it was created. The task runs once,
// on the message thread, and may outlive the instance that scheduled it; tasks still
// pending when JUCE shuts down (the host unloads the plug-in) are dropped unrun.
namespace StartupTask
{
    void schedule (int delayMs, std::function<void()> task);

    // How many scheduled tasks have not run yet.
    int getNumPending();
}
