/*
 * Each status first updates the state it affects and then shows its error, if it has one. All of
 * them meet again at the end, where the credits and the end of generating are announced before
 * done is called, so a caller hears back whatever the outcome.
 */
#include "core/app/OrvelApp.h"

// Applies the result of a generate or modify request to the application state and tells
// the pages, on the message thread.

namespace
{
namespace FILE_LOCAL
{
    constexpr const char* generationFailedText = "Failed to generate chords. Please try again with a new prompt.";
}
}

void OrvelApp::handleChordBankResponse (ChordBankResponse response, std::function<void (bool)> done,
                                        std::shared_ptr<orvel::ChordBank> previousBank)
{
    // Kept apart because response may be moved into the history before the status is needed again
    // for done.
    const auto status = response.statusCode;

    const auto appendToHistory = [this] (ChordBankResponse entry)
    {
        loadSettings();

        {
            const juce::ScopedLock sl (listLock);
            chordBankHistory.push_back (std::move (entry));
        }

        // Saved once the inner scope has released listLock, so the lock is not held during the
        // save.
        saveSettings();
    };

    const auto showError = [this] (const juce::String& text) { errorChanged.emit ({ true, text }); };

    switch (status)
    {
        case ChordBankStatus::ok:
            dirty = true;
            credits = response.credits;

            // Has to happen before response is moved into the history on the next step.
            if (previousBank != nullptr)
                carryFavourites (response, previousBank);

            appendToHistory (std::move (response));
            break;

        case ChordBankStatus::generationFailed:
            dirty = true;
            credits = response.credits;
            // The history entry of a failed generation carries this text in place of what the
            // service sent.
            response.rawResponse = FILE_LOCAL::generationFailedText;
            appendToHistory (std::move (response));
            showError (FILE_LOCAL::generationFailedText);
            break;

        case ChordBankStatus::notEnoughCredits:
        case ChordBankStatus::verifyAccount:
            dirty = true;
            credits = response.credits;
            saveSettings();
            showError (status == ChordBankStatus::notEnoughCredits ? "Insufficient credits!"
                                                                   : "Verify your account to get additional credits.");
            // Tells the two cases apart for the receiver: a 428 reply sends true, as verifying the
            // account brings credits, and a 402 reply sends false.
            needMoreCredits.send (status == ChordBankStatus::verifyAccount);
            break;

        case ChordBankStatus::clientTooOld:
            showError ("Please update Orvel to continue generating chords.");
            break;

        case ChordBankStatus::cannotConnect:
            showError ("Failed to connect to server.");
            break;

        default:
            showError ("Unexpected server error");
            break;
    }

    loadSettings();
    creditsChanged.emit (credits);
    generatingChanged.emit (false);

    // True for ok alone: a failed generation reports false although it has added a history entry.
    if (done)
        done (status == ChordBankStatus::ok);
}
