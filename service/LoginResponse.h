#pragma once

#include <juce_core/juce_core.h>

// The result of a sign-in.
struct LoginResponse
{
    bool success = false;
    juce::String token;
    int credits = 0;
    juce::String error;      // shown untranslated by the login form
    juce::String username;
};
