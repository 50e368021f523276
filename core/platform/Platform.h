#pragma once

#include <juce_core/juce_core.h>

// The few operating-system services the plug-in core needs, each behind one function.
// PlatformLinux.cpp serves Linux (and other POSIX systems), PlatformWindows.cpp Windows.
namespace platform
{

// The current user's roaming application-data folder. Windows: the shell's roaming
// folder (asked for without creating it). Linux: JUCE's user application-data folder
// (~/.config unless XDG_CONFIG_HOME names another).
juce::File getRoamingAppDataFolder();

// Whether the path names an existing file (not a folder).
bool isExistingFile (const juce::File& path);

// Whether the path names an existing folder.
bool isDirectory (const juce::File& path);

// The two-letter ISO 639 name of the user's language (three letters where the language
// has no two-letter name), in lower case; empty when the system names none. Linux: from
// the first non-empty of LC_ALL, LC_MESSAGES and LANG; "C" and "POSIX" name none.
juce::String getUserLanguageCode();

// Creates the folder, and any missing folders above it, unless it already exists. On
// POSIX the folder itself is made readable by its owner only (0700). Returns whether the
// folder exists afterwards.
bool createPrivateDirectory (const juce::File& folder);

// Creates a new empty file that only its owner may read and write (0600 on POSIX).
// Fails when the path already exists.
bool createPrivateFile (const juce::File& file);

// Makes an existing file readable and writable by its owner only (0600 on POSIX).
// Returns whether that succeeded.
bool restrictToOwner (const juce::File& file);

} // namespace platform
