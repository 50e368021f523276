/*
 * Checks whether an action may go ahead, announces that generating has begun and clears the last
 * error, then hands the request to the API client. The answer comes back through
 * bankResultHandler() to handleChordBankResponse(), which announces the end of generating and
 * calls done. A refusal made here comes before the announcement, so it calls done itself.
 */
#include "core/app/OrvelApp.h"

// The session actions the pages call on the message thread: sign-in, generate, modify.

bool OrvelApp::isLoggedIn()
{
    loadSettings();
    return apiToken.get().isNotEmpty();
}

LoginResponse OrvelApp::login (const juce::String& email, const juce::String& password)
{
    auto response = api.login (email, password);

    if (response.success)
    {
        setApiToken (response.token);
        // The client refuses requests while its own token is empty, so it needs the new one as
        // well as the application.
        api.setApiToken (response.token);
        username = response.username;
        dirty = true;
        credits = response.credits;
        saveSettings();
        creditsChanged.emit (credits);
        loadPacks();
    }

    return response;
}

// previousBank is the bank being modified, whose favourites are carried over to a successful
// result; it is null for a session started from a prompt alone.
APIClient::BankCallback OrvelApp::bankResultHandler (std::function<void (bool)> done,
                                                     std::shared_ptr<orvel::ChordBank> previousBank)
{
    return whileAlive<APIClient::BankCallback> ([this, done, previousBank] (ChordBankResponse response)
    {
        handleChordBankResponse (std::move (response), done, previousBank);
    });
}

bool OrvelApp::generateNewSession (const juce::String& prompt, std::function<void (bool)> done)
{
    if (! isLoggedIn())
    {
        if (done)
            done (false);

        return false;
    }

    generatingChanged.emit (true);
    errorChanged.emit ({ false, {} });

    return api.startSessionFromChordBank (prompt, nullptr, bankResultHandler (std::move (done), nullptr));
}

bool OrvelApp::modifyChords (const juce::String& prompt, std::shared_ptr<orvel::ChordBank> bank,
                             std::function<void (bool)> done)
{
    // Holds done by reference, so it may be called only before done is moved into the result
    // handler below.
    const auto finish = [&done]
    {
        if (done)
            done (false);

        return false;
    };

    if (! isLoggedIn())
        return finish();

    if (bank == nullptr)
    {
        errorChanged.emit ({ true, juce::translate ("Please select a chord bank or start a new session") });
        return finish();
    }

    // The session id is the last part of the path a modification is posted to, so a bank that has
    // none and is not from a pack cannot be sent. No error is shown, unlike for a missing bank.
    if (bank->sessionId.isEmpty() && ! bank->fromPack)
        return finish();

    generatingChanged.emit (true);
    errorChanged.emit ({ false, {} });

    // A bank from a chord pack has no session of the service: its modification starts a
    // new session seeded with it.
    if (bank->fromPack)
        return api.startSessionFromChordBank (prompt, bank, bankResultHandler (std::move (done), bank));

    return api.modify (bank->sessionId, prompt, bankResultHandler (std::move (done), bank));
}
