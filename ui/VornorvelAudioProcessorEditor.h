#pragma once

#include "ui/pages/MainComponent.h"
#include "ui/pages/OnlineUnlockForm.h"
#include "ui/pages/PromptBuilder.h"
#include "ui/window/DisplayErrorHandler.h"
#include "ui/window/RepaintsWithoutVBlank.h"
#include "ui/window/WindowFocusMemory.h"
#include "core/app/Route.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class VornorvelAudioProcessor;

// The plug-in window, 830 by 733 pixels. It holds the three pages (login form, main
// page, prompt page) for its whole life and shows one of them at a time, the one the
// last Route asked for. Routes are posted through the application object, so a page
// change requested in one window switches every open window. The window signs the user
// in from the login form and out from the main page's settings menu.
class VornorvelAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit VornorvelAudioProcessorEditor (VornorvelAudioProcessor&);
    ~VornorvelAudioProcessorEditor() override;

    // Shows the page of `route`; a value that names no page leaves the page shown.
    void applyRoute();

    // Signs in with the login form's texts. Blocks the message thread until the service
    // answers or the request times out.
    void performLogin();

    void paint (juce::Graphics&) override;
    void resized() override;

    VornorvelAudioProcessor& orvelProcessor;
    MainComponent mainPage;
    PromptBuilder promptPage;
    OnlineUnlockForm loginForm;
    Route route = Route::login;

    // The page shown; none until the first route is applied.
    juce::Component* currentPage = nullptr;

    // Whether this window has seen a user signed in (at opening, or by its own sign-in
    // or sign-out).
    bool loggedIn = false;

private:
    void signOut();
    void postRoute (Route r);

    std::shared_ptr<int> routeToken;

    // The X errors of the window's display are the window's own, not the host's.
    DisplayErrorHandler displayErrors;

    // A click on a text field gives it the keys, also in a host that moves the display's
    // focus around the click or has hidden the window since.
    WindowFocusMemory focusMemory { *this };

   #if JUCE_WINDOWS
    // The window draws also where the display gives no vertical blank (Wine).
    RepaintsWithoutVBlank repaintsWithoutVBlank { *this };
   #endif

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornorvelAudioProcessorEditor)
};
