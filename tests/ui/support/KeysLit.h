#pragma once

#include "ui/keyboard/CustomMidiKeyboardComponent.h"

namespace testing_support
{

// The keys a keyboard lights (its keyOn), as note numbers: { "60", "64", "67" }.
juce::StringArray keysOn (const CustomMidiKeyboardComponent& keyboard);

} // namespace testing_support
