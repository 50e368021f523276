#pragma once

#include "ChordBank.h"

#include <memory>

// The outcome of a generate or modify request.
namespace ChordBankStatus
{
enum : int32_t
{
    ok                 = 0,
    generationFailed   = 1,
    notEnoughCredits   = 2,
    notLoggedIn        = 3,
    alreadyInProgress  = 4,
    unexpectedResponse = 5,
    clientTooOld       = 6,
    verifyAccount      = 7,
    cannotConnect      = 8
};
}

// The result of a generate or modify request; also the form of a history entry.
// Copies share the bank.
struct ChordBankResponse
{
    ChordBankResponse() = default;

    // The form of every refusal: no bank, no credits, no raw reply.
    ChordBankResponse (int32_t status, juce::String text)
        : statusCode (status), message (std::move (text)) {}

    int32_t statusCode = ChordBankStatus::ok;
    std::shared_ptr<orvel::ChordBank> bank;
    int32_t credits = 0;
    juce::String message;
    juce::String rawResponse;
};
