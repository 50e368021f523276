/*
 * Implements the platform functions for non-Windows builds with JUCE file calls, locale variables
 * and POSIX system calls. They share no state and report failure through their return value.
 */
#include "Platform.h"

#if ! JUCE_WINDOWS

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

juce::File getRoamingAppDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

bool isExistingFile (const juce::File& path)
{
    return path.existsAsFile();
}

bool isDirectory (const juce::File& path)
{
    return path.isDirectory();
}

namespace
{
namespace FILE_LOCAL
{

// The language of a POSIX locale name, language[_territory][.codeset][@modifier]:
// "de_DE.UTF-8" gives "de"; "C", "POSIX" and names without a language give nothing.
juce::String languageCodeFromLocaleName (const juce::String& localeName)
{
    // Each cut works on what the last one left, so any part may be missing: "sr@latin" passes the
    // first two unchanged and the third makes it "sr".
    const auto language = localeName.upToFirstOccurrenceOf ("_", false, false)
                                     .upToFirstOccurrenceOf (".", false, false)
                                     .upToFirstOccurrenceOf ("@", false, false);

    const auto length = language.length();

    // The length test drops "C" (1) and "POSIX" (5).
    if (length < 2 || length > 3 || ! language.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        return {};

    return language.toLowerCase();
}

}
} // namespace

juce::String getUserLanguageCode()
{
    // The first non-empty variable decides even when it names no language: LC_ALL=C with
    // LANG=de_DE.UTF-8 gives an empty result, not "de".
    for (auto* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        const auto* value = std::getenv (name);

        if (value != nullptr && *value != 0)
            return FILE_LOCAL::languageCodeFromLocaleName (juce::String::fromUTF8 (value));
    }

    return {};
}

bool createPrivateDirectory (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;

    const auto parent = folder.getParentDirectory();

    // A root folder is its own parent, hence the first test. Missing parents are made by JUCE
    // without the owner-only mode.
    if (parent != folder && ! parent.isDirectory() && ! parent.createDirectory())
        return false;

    // EEXIST passes because another process may have made the folder since the first check; the
    // final test then tells a folder from a file of that name.
    if (::mkdir (folder.getFullPathName().toRawUTF8(), S_IRWXU) != 0 && errno != EEXIST)
        return false;

    return folder.isDirectory();
}

bool createPrivateFile (const juce::File& file)
{
    // O_EXCL joins the existence check and the creation in one step, and the mode applies from the
    // start, so there is no moment with wider permissions.
    const auto fd = ::open (file.getFullPathName().toRawUTF8(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);

    if (fd < 0)
        return false;

    ::close (fd);
    return true;
}

bool restrictToOwner (const juce::File& file)
{
    return ::chmod (file.getFullPathName().toRawUTF8(), S_IRUSR | S_IWUSR) == 0;
}

} // namespace platform

#endif
