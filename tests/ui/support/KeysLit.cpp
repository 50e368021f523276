/*
 * Turns a keyboard's lit flags into ascending note numbers, as text that tests can compare.
 */
#include "KeysLit.h"

namespace testing_support
{

juce::StringArray keysOn (const CustomMidiKeyboardComponent& keyboard)
{
    juce::StringArray keys;

    for (int n = 0; n < 128; ++n)
        if (keyboard.keyOn[n])
            keys.add (juce::String (n));

    return keys;
}

} // namespace testing_support
