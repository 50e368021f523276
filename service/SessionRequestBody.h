#pragma once

#include "core/model/ChordBank.h"

#include <memory>

// The body object of a new-session or modify request: {"message": prompt} and, with a
// seed bank, "existingBank": {"name", "chords"} with each chord in its short form.
// buildSessionRequestBody (APIClient.h) is its JSON text.
juce::var makeSessionRequestObject (const std::shared_ptr<orvel::ChordBank>& seed, const juce::String& prompt);
