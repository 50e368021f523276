#pragma once

#include <juce_core/juce_core.h>

// The addresses of the chord service, the maker's web site and the two outside pages
// the window links to (community invite, survey).
//
// They are not part of the shared-code library: each program that links it also links
// one definition of these functions. The plug-in and the test programs link
// service/ServiceAddresses.cpp, which holds the addresses fixed when the plug-in is
// built; the test build of the plug-in that talks to the loopback fake service links a
// definition of its own (tests/support/plugin).
namespace ServiceAddresses
{
    // The account service; "/api/v1/login" is appended for the sign-in.
    juce::String accountService();

    // The chord API, whose path is "/api".
    juce::String chordApi();

    // The maker's web site.
    juce::String site();

    // The community chat invite.
    juce::String community();

    // The survey that earns credits.
    juce::String survey();
}
