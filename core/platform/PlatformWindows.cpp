#include "Platform.h"

#if JUCE_WINDOWS

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#include <windows.h>
#include <shlobj.h>

namespace platform
{

juce::File getRoamingAppDataFolder()
{
    WCHAR path[MAX_PATH + 1] = {};

    if (SHGetSpecialFolderPathW (nullptr, path, CSIDL_APPDATA, FALSE))
        return juce::File (juce::String (path));

    // The shell cannot name the folder: use JUCE's answer for the same place.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

bool isExistingFile (const juce::File& path)
{
    const auto attributes = GetFileAttributesW (path.getFullPathName().toWideCharPointer());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool isDirectory (const juce::File& path)
{
    const auto attributes = GetFileAttributesW (path.getFullPathName().toWideCharPointer());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

juce::String getUserLanguageCode()
{
    WCHAR name[16] = {};

    if (GetLocaleInfoW (LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, name, (int) juce::numElementsInArray (name)) > 0)
        return juce::String (name);

    return {};
}

// The roaming profile is the user's own: its folders and files already carry ACLs that
// keep other users out, so nothing beyond JUCE's default creation is needed.
bool createPrivateDirectory (const juce::File& folder)
{
    return folder.isDirectory() || folder.createDirectory().wasOk();
}

bool createPrivateFile (const juce::File& file)
{
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return false;

    CloseHandle (handle);
    return true;
}

// Files in the roaming profile inherit its ACLs, which already keep other users out.
bool restrictToOwner (const juce::File& file)
{
    return file.existsAsFile();
}

} // namespace platform

#endif
