/*
 * Creates the client's worker set and passes token access and worker control on to the members
 * that do the work.
 */
#include "APIClient.h"
#include "APIClientWorkers.h"

APIClient::APIClient (juce::String chordApiUrl, juce::String accountServiceUrl)
    : baseUrl (std::move (chordApiUrl)),
      accountUrl (std::move (accountServiceUrl)),
      workers (std::make_unique<Workers>())
{
}

APIClient::~APIClient()
{
    // Has to finish before the members are destroyed, because running workers still read them
    // through their captured this.
    cancelAndWaitForWorkers();
}

void APIClient::setApiToken (const juce::String& token)
{
    apiToken.set (token);
}

juce::String APIClient::getApiToken() const
{
    return apiToken.get();
}

void APIClient::cancelAndWaitForWorkers()
{
    workers->cancelAndWait();
}

size_t APIClient::getNumRunningRequests() const
{
    return workers->getNumRunning();
}
