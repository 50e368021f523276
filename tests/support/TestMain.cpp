#include "TestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Every test program runs with the message manager on the main thread and with a home
// folder of its own, so the plug-in's settings file never touches the real one.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    testing_support::TemporaryHome home;
    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    return result;
}
