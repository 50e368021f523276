/*
 * Builds the request body as an object tree, with a second function giving it as text. Without a
 * seed, "existingBank" is left out altogether; a seed without chords still sends it, with an empty
 * array.
 */
#include "APIClient.h"
#include "SessionRequestBody.h"
#include "core/model/ChordJson.h"

juce::var makeSessionRequestObject (const std::shared_ptr<orvel::ChordBank>& seed, const juce::String& prompt)
{
    juce::DynamicObject::Ptr body (new juce::DynamicObject());
    body->setProperty ("message", prompt);

    if (seed != nullptr)
    {
        juce::Array<juce::var> chords;
        chords.ensureStorageAllocated ((int) seed->chords.size());

        for (const auto& chord : seed->chords)
            chords.add (chordToVar (chord, true));

        juce::DynamicObject::Ptr existingBank (new juce::DynamicObject());
        existingBank->setProperty ("name", seed->name);
        existingBank->setProperty ("chords", chords);
        body->setProperty ("existingBank", existingBank.get());
    }

    // The returned var takes its own reference to the object, which therefore outlives the local
    // pointer.
    return body.get();
}

juce::String buildSessionRequestBody (const std::shared_ptr<orvel::ChordBank>& seed, const juce::String& prompt)
{
    return juce::JSON::toString (makeSessionRequestObject (seed, prompt));
}
