#pragma once

namespace testing_support
{

// A successful reply of the chord service to a new session or a modification: session
// "sess-new", a balance of 41, the reply text "raw" and three chords, C, Dm and G7.
constexpr const char* threeChords =
    R"({"id": "sess-new", "success": true, "newCreditBalance": 41, "rawResponse": "raw",
        "chords": [{"name": "C", "notes": [60, 64, 67]},
                   {"name": "Dm", "notes": [62, 65, 69]},
                   {"name": "G7", "notes": [55, 59, 62, 65]}]})";

} // namespace testing_support
