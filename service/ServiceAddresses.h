#pragma once

#include <juce_core/juce_core.h>

// The addresses of the chord service and the maker's web site, fixed when the plug-in
// is built.
namespace ServiceAddresses
{
    // The account service; "/api/v1/login" is appended for the sign-in.
    inline juce::String accountService() { return VORNORVEL_ACCOUNT_URL; }

    // The chord API, whose path is "/api".
    inline juce::String chordApi() { return VORNORVEL_API_URL; }

    // The maker's web site.
    inline juce::String site() { return VORNORVEL_SITE_URL; }
}
