#pragma once

#include "FakeChordService.h"
#include "TestEnvironment.h"
#include "core/app/OrvelApp.h"

#include <memory>

namespace testing_support
{

// An OrvelApp of its own in a fresh home folder, talking to a fresh fake chord service.
//
//     AppWithFakeService env;
//     ASSERT_TRUE (env.start (settingsWithHistoryAndPacks (signedIn ("tok"))));
//     env.service.reply ("POST", "/api/sessions", 200, "...");
//     env.app->generateNewSession ("folk", log.done());
class AppWithFakeService
{
public:
    AppWithFakeService() = default;
    ~AppWithFakeService();

    // Writes the settings file (nothing when the text is empty), starts the service and
    // builds the app, which reads the file.
    bool start (const juce::String& settingsText);

    // The settings file as the app last saved it (a void var when there is none).
    juce::var savedSettings() const;

    TemporaryHome home;
    FakeChordService service;
    std::unique_ptr<OrvelApp> app;
};

// The extra top-level JSON of a settings file whose user is signed in with this token.
juce::String signedIn (const juce::String& token);

} // namespace testing_support
