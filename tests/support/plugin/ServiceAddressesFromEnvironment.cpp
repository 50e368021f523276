#include "service/ServiceAddresses.h"

// The service addresses of the plug-in's test build: host tests point it at the
// loopback fake chord service through the environment before they load it. Without
// the variables every request fails to connect. The shipped plug-in never reads these.
namespace ServiceAddresses
{
    juce::String accountService() { return juce::SystemStats::getEnvironmentVariable ("VORNORVEL_TEST_ACCOUNT_URL", {}); }
    juce::String chordApi()       { return juce::SystemStats::getEnvironmentVariable ("VORNORVEL_TEST_API_URL", {}); }
    juce::String site()           { return juce::SystemStats::getEnvironmentVariable ("VORNORVEL_TEST_SITE_URL", {}); }
    juce::String community()      { return juce::SystemStats::getEnvironmentVariable ("VORNORVEL_TEST_COMMUNITY_URL", {}); }
    juce::String survey()         { return juce::SystemStats::getEnvironmentVariable ("VORNORVEL_TEST_SURVEY_URL", {}); }
}
