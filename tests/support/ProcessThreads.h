#pragma once

#include <juce_core/juce_core.h>

namespace testing_support
{

// Whether a thread of this process carries the name, as the system keeps it (Linux keeps
// a thread's name only when it is at most 15 bytes long). Threads of a plug-in loaded
// into the process count too.
bool isThreadRunning (const juce::String& name);

} // namespace testing_support
