/*
 * Writes the settings to disk before anything else, then starts the service, because the app is
 * built last from the running service's addresses.
 */
#include "AppWithFakeService.h"
#include "SettingsFixture.h"

namespace testing_support
{

AppWithFakeService::~AppWithFakeService()
{
    // The app goes first, while its service and home folder still exist.
    app.reset();
}

bool AppWithFakeService::start (const juce::String& settingsText)
{
    if (settingsText.isNotEmpty())
        writeSettingsFile (home.getFolder(), settingsText);

    if (! service.start())
        return false;

    app = std::make_unique<OrvelApp> (service.apiUrl(), service.accountUrl());
    return true;
}

juce::var AppWithFakeService::savedSettings() const
{
    return readSettingsFile (home.getFolder());
}

juce::String signedIn (const juce::String& token)
{
    return "\"apiToken\": \"" + token + "\"";
}

} // namespace testing_support
