// The Windows plug-in's window under Wine, photographed from the X server, against the
// Linux plug-in's window with the same settings: the sign-in form and the main page in
// English, Hindi, Japanese and Russian. The settings file lies in the Wine prefix's
// roaming application-data folder, with Windows line ends, so the Windows platform layer
// (shell folder, file attributes) finds it for real. Both builds draw with JUCE's
// software renderer over the same font outlines, so the pictures agree but for edges a
// fraction of a pixel apart; text drawn with wrong glyphs (Hindi laid out by character
// codes on Windows, or split at UTF-16 units) does not (see looksAlike).

#include "EditorHostUnderWine.h"
#include "WinePrefix.h"
#include "host/HostEditorWindow.h"
#include "host/PageChecks.h"
#include "support/PicturesFolder.h"
#include "support/FakeChordService.h"
#include "support/HostedPlugin.h"
#include "support/SettingsFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace testing_support;

namespace
{
    juce::File home() { return juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})); }

    juce::File pictureFile (const juce::String& code, const juce::String& name)
    {
        return juce::File (VORNORVEL_UI_PICTURES_DIR).getChildFile (code).getChildFile (name + ".png");
    }

    // Writes the settings file where the Windows plug-in looks for it, as Windows writes
    // text: with CR LF line ends.
    void writeWindowsSettings (WinePrefix& prefix, const juce::String& text)
    {
        const auto file = prefix.getRoamingFolder().getChildFile ("vorn-orvel").getChildFile ("data.json");
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text, false, false, "\r\n");
    }

    // The Linux build's window on the same settings, as the display shows it.
    juce::Image linuxPicture (const juce::String& bundle, const juce::String& settings,
                              bool (*check) (const juce::Image&))
    {
        writeSettingsFile (home(), settings);
        HostedPlugin plugin (bundle, 48000.0, 480);

        if (! plugin.isLoaded())
            return {};

        HostEditorWindow window (plugin.get());
        return window.hasEditor() ? window.waitForPicture (check) : juce::Image();
    }

    // The Windows build's window under Wine; the picture is written for a person to look at.
    void expectSamePictureUnderWine (WinePrefix& prefix, const juce::File& bundle, const juce::String& settings,
                                     const juce::Image& expected, const juce::String& code, const juce::String& page)
    {
        writeWindowsSettings (prefix, settings);
        EditorHostUnderWine host (prefix, juce::File (VORNORVEL_WINE_EDITOR_HOST), bundle);
        ASSERT_TRUE (host.isRunning());

        const auto picture = host.waitForView (expected);
        ASSERT_TRUE (picture.isValid()) << "no window of the plug-in's size showed";
        EXPECT_TRUE (writePng (picture, pictureFile (code, "wine-window-" + page)));
        EXPECT_TRUE (writePng (expected, pictureFile (code, "linux-window-" + page)));

        const auto difference = compare (picture, expected);
        EXPECT_TRUE (looksAlike (picture, expected))
            << "the " << page << " page in \"" << code << "\" differs from the Linux build's in "
            << difference.share * 100.0 << " % of its pixels, " << difference.worstTile
            << " in the worst 16 x 16 tile; see " << pictureFile (code, "wine-window-" + page).getFullPathName();
    }
}

class WindowPicturesUnderWine : public ::testing::TestWithParam<const char*>
{
};

TEST_P (WindowPicturesUnderWine, SignInFormAndMainPageDrawAsOnLinux)
{
    const juce::String code = GetParam();

    WinePrefix prefix;
    ASSERT_TRUE (prefix.isReady()) << prefix.getReport();

    // The sign-in form: the shipped builds, nobody signed in.
    const auto signedOut = "{\"lang\": \"" + code + "\"}";
    const auto linuxLogin = linuxPicture (HostedPlugin::getBundlePath(), signedOut, showsLogin);
    ASSERT_TRUE (linuxLogin.isValid()) << "the Linux build's sign-in form never showed";
    expectSamePictureUnderWine (prefix, juce::File (VORNORVEL_WINDOWS_VST3_BUNDLE), signedOut, linuxLogin, code, "login");

    // The main page: signed in with a history, the test builds aimed at the loopback
    // fake service (their start-up task reports usage and asks for packs).
    FakeChordService service;
    ASSERT_TRUE (service.start());
    ::setenv ("VORNORVEL_TEST_API_URL", service.apiUrl().toRawUTF8(), 1);
    ::setenv ("VORNORVEL_TEST_ACCOUNT_URL", service.accountUrl().toRawUTF8(), 1);

    const auto signedIn = settingsWithHistoryAndPacks ("\"apiToken\": \"tok-window\", \"lang\": \"" + code + "\"");
    const auto linuxMain = linuxPicture (VORNORVEL_TEST_SERVICE_VST3_BUNDLE, signedIn, showsMain);
    ASSERT_TRUE (linuxMain.isValid()) << "the Linux build's main page never showed";
    expectSamePictureUnderWine (prefix, juce::File (VORNORVEL_WINDOWS_TEST_SERVICE_VST3_BUNDLE), signedIn, linuxMain, code, "main");
}

INSTANTIATE_TEST_SUITE_P (Languages, WindowPicturesUnderWine, ::testing::Values ("en", "hi", "jp", "ru"),
                          [] (const auto& test) { return std::string (test.param); });
