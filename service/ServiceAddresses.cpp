#include "ServiceAddresses.h"

// The addresses the plug-in is built with (CMake cache variables VORNORVEL_ACCOUNT_URL,
// VORNORVEL_API_URL, VORNORVEL_SITE_URL, VORNORVEL_COMMUNITY_URL and VORNORVEL_SURVEY_URL).
namespace ServiceAddresses
{
    juce::String accountService() { return VORNORVEL_ACCOUNT_URL; }
    juce::String chordApi()       { return VORNORVEL_API_URL; }
    juce::String site()           { return VORNORVEL_SITE_URL; }
    juce::String community()      { return VORNORVEL_COMMUNITY_URL; }
    juce::String survey()         { return VORNORVEL_SURVEY_URL; }
}
