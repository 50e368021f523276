// A Windows user signs in and generates: real X input into the Windows plug-in's window
// under Wine (JUCE's Windows mouse and keyboard paths), against the loopback fake chord
// service (JUCE's Windows web requests): the typed text shows in the fields and arrives
// at the service.

#include "EditorHostUnderWine.h"
#include "WinePrefix.h"
#include "host/HostEditorWindow.h"
#include "host/PageChecks.h"
#include "support/PicturesFolder.h"
#include "support/FakeChordService.h"
#include "support/HostedPlugin.h"
#include "support/SessionReplies.h"
#include "support/SettingsFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace testing_support;

namespace
{
    juce::File home() { return juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})); }

    // Places in the window (830 x 733) of the English prompt page (the sign-in form's are
    // in PageChecks.h).
    const juce::Rectangle<int> promptField { 35, 165, 760, 60 };
    const juce::Point<int> generateButton { 745, 476 };

    bool hasRequest (FakeChordService& service, const juce::String& method, const juce::String& target)
    {
        for (const auto& request : service.requests())
            if (request.method == method && request.target == target)
                return true;

        return false;
    }

    RecordedRequest requestTo (FakeChordService& service, const juce::String& method, const juce::String& target)
    {
        for (const auto& request : service.requests())
            if (request.method == method && request.target == target)
                return request;

        return {};
    }
}

// The Windows test build's sign-in form in the SDK's editor host under Wine, aimed at a
// loopback fake chord service that signs anyone in.
class SignInUnderWine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (service.start());
        service.reply ("POST", "/account/api/v1/login", 200, R"({"token": "tok-typed", "username": "ann", "credits": 7})");
        service.reply ("POST", "/api/sessions", 200, threeChords);
        ::setenv ("VORNORVEL_TEST_API_URL", service.apiUrl().toRawUTF8(), 1);
        ::setenv ("VORNORVEL_TEST_ACCOUNT_URL", service.accountUrl().toRawUTF8(), 1);

        // The sign-in form as the Linux build shows it, to find the Windows window by.
        const juce::String settings = "{\"lang\": \"en\"}";
        juce::Image expected;
        {
            writeSettingsFile (home(), settings);
            HostedPlugin plugin;
            ASSERT_TRUE (plugin.isLoaded());
            HostEditorWindow window (plugin.get());
            ASSERT_TRUE (window.hasEditor());
            expected = window.waitForPicture (showsLogin);
            ASSERT_TRUE (expected.isValid());
        }

        ASSERT_TRUE (prefix.isReady()) << prefix.getReport();
        const auto settingsFile = prefix.getRoamingFolder().getChildFile ("vorn-orvel").getChildFile ("data.json");
        settingsFile.getParentDirectory().createDirectory();
        ASSERT_TRUE (settingsFile.replaceWithText (settings));

        host = std::make_unique<EditorHostUnderWine> (prefix, juce::File (VORNORVEL_WINE_EDITOR_HOST),
                                                      juce::File (VORNORVEL_WINDOWS_TEST_SERVICE_VST3_BUNDLE));
        ASSERT_TRUE (host->isRunning());
        ASSERT_TRUE (looksAlike (host->waitForView (expected), expected)) << "the sign-in form never showed";
    }

    FakeChordService service;
    WinePrefix prefix;
    std::unique_ptr<EditorHostUnderWine> host;
};

// Typing as a Windows user signs in and generates, with real X input: the typed text
// shows in the fields, the sign-in goes out through JUCE's Windows web requests (WinINet
// under Wine) with the typed address and password, the reply signs the user in, the pack
// sync that follows carries the new token, and the typed prompt reaches the service.
TEST_F (SignInUnderWine, TypedEmailPasswordAndPromptShowAndReachTheService)
{
    const juce::String email = "ann.typed@example.org";
    const juce::String password = "Secret-Typed 42";

    ASSERT_TRUE (host->click (emailField.getCentre()));
    ASSERT_TRUE (host->type (email));
    ASSERT_TRUE (host->click (passwordField.getCentre()));
    ASSERT_TRUE (host->type (password));

    // What was typed shows: the address as text, the password as one dot per character.
    const auto typed = host->waitForViewPicture ([&] (const juce::Image& picture)
    {
        return textPixels (picture, emailField) > 150 && textPixels (picture, passwordField) > 30;
    });
    EXPECT_TRUE (writePng (typed, juce::File (VORNORVEL_UI_PICTURES_DIR).getChildFile ("en/wine-typed-sign-in.png")));
    ASSERT_GT (textPixels (typed, emailField), 150) << "the typed address does not show";
    ASSERT_GT (textPixels (typed, passwordField), 30) << "the typed password does not show";

    ASSERT_TRUE (host->click (loginButton));
    ASSERT_TRUE (service.waitForRequests (1));
    const auto login = requestTo (service, "POST", "/account/api/v1/login");
    ASSERT_EQ (login.method, "POST") << "the sign-in did not reach the service";

    EXPECT_EQ (login.headerLine ("Content-Type"), "Content-Type: application/json");
    EXPECT_EQ (login.headerLine ("X-Orvel-Version"), "X-Orvel-Version: 1.4.2");
    EXPECT_FALSE (login.hasHeader ("Authorization"));

    const auto body = juce::JSON::parse (juce::String::fromUTF8 (login.bodyText().c_str()));
    EXPECT_EQ (body.getProperty ("email", {}).toString(), email);
    EXPECT_EQ (body.getProperty ("password", {}).toString(), password);

    // Signed in with no history: the prompt page. Type a prompt and generate.
    const auto promptPage = host->waitForViewPicture (showsPrompt);
    ASSERT_TRUE (showsPrompt (promptPage)) << "the prompt page never showed after the sign-in";

    ASSERT_TRUE (service.waitForRequests (2)) << "no pack sync after the sign-in";
    const auto packs = requestTo (service, "GET", "/api/packs?id-only=1");
    ASSERT_EQ (packs.method, "GET") << "the pack sync did not reach the service";
    EXPECT_EQ (packs.headerLine ("Authorization"), "Authorization: Bearer tok-typed");

    const juce::String prompt = "Warm jazz chords in D minor, please";
    ASSERT_TRUE (host->click (promptField.getCentre()));
    ASSERT_TRUE (host->type (prompt));

    const auto typedPrompt = host->waitForViewPicture ([&] (const juce::Image& picture)
    {
        return textPixels (picture, promptField) > 200;
    });
    EXPECT_TRUE (writePng (typedPrompt, juce::File (VORNORVEL_UI_PICTURES_DIR).getChildFile ("en/wine-typed-prompt.png")));
    ASSERT_GT (textPixels (typedPrompt, promptField), 200) << "the typed prompt does not show";

    ASSERT_TRUE (host->click (generateButton));
    const bool generated = [&]
    {
        for (size_t n = service.requests().size() + 1; n < 20; ++n)
        {
            if (hasRequest (service, "POST", "/api/sessions"))
                return true;

            if (! service.waitForRequests (n))
                return false;
        }

        return hasRequest (service, "POST", "/api/sessions");
    }();
    ASSERT_TRUE (generated) << "the prompt did not reach the service";

    const auto session = requestTo (service, "POST", "/api/sessions");
    EXPECT_NE (session.bodyText().find (prompt.toStdString()), std::string::npos) << session.bodyText();
    EXPECT_EQ (session.headerLine ("Authorization"), "Authorization: Bearer tok-typed");

    // The result arrives on the main page.
    EXPECT_TRUE (showsMain (host->waitForViewPicture (showsMain)));
}
