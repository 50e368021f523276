/*
 * Draws the plug-in's window in a series of states, with one writePictures() call for each. That
 * call is handed a function that puts the settings in place and then builds the window, so each
 * state starts from its own settings and window. The test body states no expectations of its own.
 */
#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"
#include "ui/VornorvelAudioProcessorEditor.h"
#include "support/TestEnvironment.h"
#include "ui/support/EditorSettings.h"
#include "ui/support/LibrarySettings.h"
#include "ui/support/Pictures.h"
#include "ui/support/Pixels.h"
#include "ui/support/ProcessorDriver.h"
#include "ui/support/TestWindow.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The window on the main page with the first history bank, its favourite chord
    // held (transposed two semitones up), then whatever `decorate` adds.
    std::unique_ptr<juce::Component> mainPageWithChordHeld (const std::function<void (MainComponent&)>& decorate = {})
    {
        useSettings (inLanguageInForce (signedInWithHistory()));
        auto window = std::make_unique<PluginWindow>();
        auto& processor = *window->processor;
        auto& page = window->editor->mainPage;

        processor.selectHistoryBank (0);
        // The loop runs until the keyboard has a bank, so the key press below comes after the
        // selection has reached the page.
        pumpUntil ([&] { return page.inputKeyboard.chordBank != nullptr; });

        ProcessorDriver host (processor);
        host.block();
        host.press (62);
        host.playOut();
        page.transposeRightButton.triggerClick();
        page.transposeRightButton.triggerClick();
        pumpPostedMessages();   // the clicks are posted

        // This comes after the clicks have been delivered, so a popup opens over a chord that is
        // already transposed.
        if (decorate)
            decorate (page);

        return window;
    }

    std::unique_ptr<juce::Component> pageFor (const juce::var& settings)
    {
        useSettings (inLanguageInForce (settings));
        return std::make_unique<PluginWindow>();
    }
}

TEST (EditorPictures, EveryPageAndPopupOfTheWindow)
{
    writePictures ("editor-login", [] { return pageFor (signedOut()); });
    writePictures ("editor-prompt", [] { return pageFor (signedInWithoutHistory()); });
    writePictures ("editor-main", [] { return mainPageWithChordHeld(); });

    // A newer version known when the window opens: the button and, the first time, its
    // popup.
    writePictures ("editor-main-update", []
    {
        // The version is set before the window is built and cleared straight after, so the states
        // drawn next do not start with it.
        OrvelApp::getInstance().latestVersion = "1.5.0";
        auto window = mainPageWithChordHeld();
        OrvelApp::getInstance().latestVersion = {};
        return window;
    });

    const std::pair<const char*, Popup> pagePopups[] = { { "editor-main-library", Popup::chordLibrary },
                                                         { "editor-main-credits", Popup::needMoreCredits } };

    // The capture p = popup copies the value, since a C++17 lambda cannot capture a structured
    // binding by name.
    for (const auto& [name, popup] : pagePopups)
        writePictures (name, [p = popup] { return mainPageWithChordHeld ([p] (MainComponent& page) { page.showOverlay (p); }); });

    // These popups are opened on the page's modifyArea, not on the page itself, hence a list of
    // their own.
    const std::pair<const char*, Popup> modifyPopups[] = { { "editor-main-examples", Popup::chordInspiration },
                                                           { "editor-main-history", Popup::viewHistory },
                                                           { "editor-main-generating", Popup::generating } };

    for (const auto& [name, popup] : modifyPopups)
        writePictures (name, [p = popup] { return mainPageWithChordHeld ([p] (MainComponent& page) { page.modifyArea.showOverlay (p); }); });

    useSettings (librarySettings());
}
