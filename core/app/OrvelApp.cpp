#include "OrvelApp.h"
#include "service/ServiceAddresses.h"

OrvelApp::OrvelApp()
    : OrvelApp (ServiceAddresses::chordApi(), ServiceAddresses::accountService())
{
}

OrvelApp::OrvelApp (juce::String chordApiUrl, juce::String accountServiceUrl)
    : api (std::move (chordApiUrl), std::move (accountServiceUrl))
{
    loadSettings();
    api.setApiToken (apiToken.get());
    api.installId = installId;
}

OrvelApp::~OrvelApp()
{
    // Results still on their way find this object gone; no worker outlives it.
    lifetime.reset();
    api.cancelAndWaitForWorkers();
}

OrvelApp& OrvelApp::getInstance()
{
    // Built on the first call; a thread that asks meanwhile waits for the constructor.
    // Afterwards the call is a plain guard check: no lock, no allocation.
    static OrvelApp instance;
    return instance;
}

void OrvelApp::setApiToken (const juce::String& token)
{
    apiToken.set (token);
}
