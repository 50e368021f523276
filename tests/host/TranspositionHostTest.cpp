#include "ui/support/DisplayInput.h"
#include "HostEditorWindow.h"
#include "PageChecks.h"
#include "support/FakeChordService.h"
#include "support/HostedPlugin.h"
#include "support/SettingsFixture.h"
#include "support/TestEnvironment.h"
#include "support/TextPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace testing_support;

// A chord transposed in the plug-in's window, as a user does it: the built test bundle in
// a host, its window on the test display, the arrow clicked with real X input. The host
// then quits and starts again: a new process of this test loads the plug-in once more,
// reading the settings file the first one left, and plays the chord.
namespace
{
    // Set for the second process: the home folder whose settings file it reads.
    constexpr const char* restartedHomeVariable = "VORNORVEL_TEST_RESTARTED_HOME";


    // Where the main page shows the chord played last with its transposition, and its
    // right arrow (the page fills the 830 x 733 window).
    const juce::Rectangle<int> transpositionLabel { 450, 330, 150, 20 };
    const juce::Point<int> rightArrow { 430, 341 };

    juce::Image areaOf (const juce::Image& screenshot, juce::Rectangle<int> area)
    {
        return screenshot.getClippedImage (area).createCopy();
    }

    bool hasLightPixels (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.5f)
                    return true;

        return false;
    }

    // Everything the plug-in gives out for a key, pressed and held over the strum.
    juce::StringArray playKey (HostedPlugin& plugin, int key)
    {
        auto out = describeMidi (plugin.processBlock (midiAt0 ({ juce::MidiMessage::noteOn (1, key, (uint8_t) 100) })));

        for (int i = 0; i < 10; ++i)
            out.addArray (describeMidi (plugin.processBlock()));

        plugin.processBlock (midiAt0 ({ juce::MidiMessage::noteOff (1, key) }));
        return out;
    }

    void selectFirstHistoryBank (HostedPlugin& plugin)
    {
        const uint8_t code[8] = { 0, 0, 0, 0, 0, 0, 0, 1 };
        plugin.setPluginState (code, sizeof (code));
        plugin.processBlock();
    }

    // The second process: the host started again on the same home folder.
    void playAfterTheRestart (const juce::String& restartedHome)
    {
        ::setenv ("HOME", restartedHome.toRawUTF8(), 1);
        HostedPlugin plugin (VORNORVEL_TEST_SERVICE_VST3_BUNDLE, 48000.0, 480);
        ASSERT_TRUE (plugin.isLoaded());
        selectFirstHistoryBank (plugin);

        // C major (60 64 67) two semitones up, strummed upwards.
        EXPECT_EQ (playKey (plugin, 60).joinIntoString (", "), "on 62 v90 ch1 @0, on 66 v90 ch1 @0, on 69 v90 ch1 @0");
    }
}

TEST (EditorWindowHost, AChordTransposedInTheWindowPlaysTransposedAfterTheHostRestarts)
{
    if (const auto restartedHome = juce::SystemStats::getEnvironmentVariable (restartedHomeVariable, {}); restartedHome.isNotEmpty())
    {
        playAfterTheRestart (restartedHome);
        return;
    }

    FakeChordService service;
    ASSERT_TRUE (service.start());
    ::setenv ("VORNORVEL_TEST_API_URL", service.apiUrl().toRawUTF8(), 1);
    ::setenv ("VORNORVEL_TEST_ACCOUNT_URL", service.accountUrl().toRawUTF8(), 1);
    writeSettingsFile (currentHome(), settingsWithHistoryAndPacks ("\"apiToken\": \"tok-window\""));

    {
        HostedPlugin plugin (VORNORVEL_TEST_SERVICE_VST3_BUNDLE, 48000.0, 480);
        ASSERT_TRUE (plugin.isLoaded());
        selectFirstHistoryBank (plugin);

        HostEditorWindow window (plugin.get());
        ASSERT_TRUE (window.hasEditor());
        ASSERT_TRUE (window.waitForPicture (showsMain, 0).isValid()) << "the main page never showed";
        DisplayInput input;
        ASSERT_TRUE (input.isAvailable());

        // The key played: the page names its chord.
        EXPECT_EQ (playKey (plugin, 60).joinIntoString (", "), "on 60 v90 ch1 @0, on 64 v90 ch1 @0, on 67 v90 ch1 @0");
        auto shown = window.waitForPicture ([] (const juce::Image& i) { return hasLightPixels (areaOf (i, transpositionLabel)); });
        ASSERT_TRUE (shown.isValid()) << "the chord's name never showed";

        // Two clicks on the right arrow, each waited for until the name shows its new
        // transposition.
        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE (i);
            const auto before = areaOf (shown, transpositionLabel);
            input.click (window.onScreen (rightArrow));
            shown = window.waitForPicture ([&before] (const juce::Image& now)
                                           {
                                               return ! samePixels (areaOf (now, transpositionLabel), before);
                                           });
            ASSERT_TRUE (shown.isValid()) << "the click changed nothing";
        }
    }

    // The host quit: the plug-in saved its settings, and the chord on key 60 holds its
    // transposition there.
    const auto saved = readSettingsFile (currentHome());
    const auto& bank = saved["chordBankHistory"][0]["chords"];
    const int chordOn60 = bank["triggerMap"]["60"];
    EXPECT_EQ ((int) bank["chords"][chordOn60]["transpose"], 2);

    // The host starts again: a new process of this test, on the same home folder.
    ::setenv (restartedHomeVariable, currentHome().getFullPathName().toRawUTF8(), 1);
    juce::ChildProcess restarted;
    ASSERT_TRUE (restarted.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                      "--gtest_filter=EditorWindowHost.AChordTransposedInTheWindowPlaysTransposedAfterTheHostRestarts" }));
    ::unsetenv (restartedHomeVariable);

    // The deadline only catches a hang.
    const auto finished = restarted.waitForProcessToFinish (hangTimeoutMs);
    const auto output = restarted.readAllProcessOutput();
    ASSERT_TRUE (finished) << output;
    EXPECT_EQ (restarted.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
}
