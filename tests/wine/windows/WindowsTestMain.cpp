#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The Windows test programs run under Wine, each in a Wine prefix that is a fresh user
// profile: the plug-in's settings live in its roaming folder, not in a home folder.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
