#include "OrvelApp.h"
#include "service/ServiceAddresses.h"

OrvelApp::OrvelApp()
    : api (ServiceAddresses::chordApi(), ServiceAddresses::accountService())
{
    loadSettings();
    api.setApiToken (apiToken.get());
    api.installId = installId;
}

OrvelApp::~OrvelApp() = default;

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
