/*
 * Writes the text to an owner-only temporary file and moves it over the target as the last step,
 * so every early return leaves the target untouched.
 */
#include "PrivateTextFile.h"
#include "core/platform/Platform.h"

bool replaceWithPrivateText (const juce::File& target, const juce::String& text)
{
    if (! platform::createPrivateDirectory (target.getParentDirectory()))
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    if (! platform::createPrivateFile (temporary.getFile()))
        return false;

    {
        juce::FileOutputStream out (temporary.getFile(), 16384);

        if (out.failedToOpen())
            return false;

        if (! out.writeText (text, false, false, "\r\n"))
            return false;

        // Pushes out what the 16384-byte buffer still holds, so that the status check covers it.
        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
