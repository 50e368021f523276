#include "VornorvelAudioProcessorEditor.h"
#include "core/app/OrvelApp.h"
#include "core/audio/PluginProcessor.h"

namespace
{
namespace FILE_LOCAL
{
    bool historyIsEmpty (OrvelApp& app)
    {
        app.loadSettings();
        const juce::ScopedLock sl (app.listLock);
        return app.chordBankHistory.empty();
    }
}
}

VornorvelAudioProcessorEditor::VornorvelAudioProcessorEditor (VornorvelAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      orvelProcessor (p),
      mainPage (p),
      promptPage (p)
{
    auto& app = orvelProcessor.app;
    loggedIn = app.isLoggedIn();

    if (! loggedIn)
        route = Route::login;
    else
        route = FILE_LOCAL::historyIsEmpty (app) ? Route::newSession : Route::main;

    routeToken = app.routeChanged.subscribe ([this] (Route r)
    {
        route = r;
        applyRoute();
    });

    mainPage.onLogout = [this] { signOut(); };
    promptPage.onBack = [this] { postRoute (Route::main); };

    setSize (830, 733);

    loginForm.emailEditor.onReturnKey = [this] { performLogin(); };
    loginForm.passwordEditor.onReturnKey = [this] { performLogin(); };
    loginForm.loginButton.onClick = [this] { performLogin(); };

    applyRoute();
}

VornorvelAudioProcessorEditor::~VornorvelAudioProcessorEditor()
{
    // No route may reach a window that is half gone; one still queued finds no listener.
    routeToken.reset();
}

void VornorvelAudioProcessorEditor::postRoute (Route r)
{
    orvelProcessor.app.routeChanged.sendAsync (r);
}

void VornorvelAudioProcessorEditor::applyRoute()
{
    if (currentPage != nullptr)
        removeChildComponent (currentPage);

    switch (route)
    {
        case Route::login:      currentPage = &loginForm; break;
        case Route::main:       currentPage = &mainPage; break;
        case Route::newSession: currentPage = &promptPage; break;
        default:                break;
    }

    if (currentPage != nullptr)
    {
        currentPage->setBounds (0, 0, getWidth(), getHeight());
        currentPage->setVisible (true);
        addAndMakeVisible (currentPage);
    }
}

void VornorvelAudioProcessorEditor::performLogin()
{
    auto& app = orvelProcessor.app;
    const auto response = app.login (loginForm.emailEditor.getText(), loginForm.passwordEditor.getText());

    if (! response.success)
    {
        // As the sign-in wrote it: these texts are not translated.
        loginForm.setErrorText (response.error);
        return;
    }

    loginForm.setErrorText ({});
    loginForm.emailEditor.clear();
    loginForm.passwordEditor.clear();
    loggedIn = true;

    if (FILE_LOCAL::historyIsEmpty (app))
    {
        // A first session: the main page, then at once the prompt page.
        postRoute (Route::main);
        juce::Thread::sleep (50);
        postRoute (Route::newSession);
    }
    else
    {
        postRoute (Route::main);
    }
}

void VornorvelAudioProcessorEditor::signOut()
{
    auto& app = orvelProcessor.app;
    app.setApiToken ({});
    app.saveSettings();
    loggedIn = false;
    postRoute (Route::login);
}

void VornorvelAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1a1a1a));
}

void VornorvelAudioProcessorEditor::resized()
{
    // The form centres its panel on the area it is given, as the page does when it is
    // shown: a host that sizes the window again after it opened (VST3 hosts may, even for
    // a window of fixed size) leaves the panel where the window opened it.
    if (! loggedIn)
        loginForm.setBounds (getLocalBounds());
}
