#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace testing_support
{

// A Wine prefix of a test's own: a fresh Windows user profile in a temporary folder,
// made when this is built (scripts/make-wine-prefix.sh) and deleted, with every Wine
// process in it, when it goes. Windows programs started here run in it, with the
// environment of the test process (which Wine hands to Windows programs), without Wine's
// .NET and browser installers.
class WinePrefix
{
public:
    WinePrefix();
    ~WinePrefix();

    bool isReady() const { return ready; }

    // What making the prefix printed: Wine's own words when a try failed.
    const juce::String& getReport() const { return report; }

    // The Windows user's roaming application-data folder (%APPDATA%) in this prefix.
    juce::File getRoamingFolder() const;

    // A path of this machine as a Windows program sees it (on Wine's drive Z:).
    static juce::String windowsPath (const juce::File& file);

    // Starts a Windows program with its arguments (the program's path as a path of this
    // machine); its output is dropped. Returns nullptr when it cannot start.
    std::unique_ptr<juce::ChildProcess> start (const juce::File& program, const juce::StringArray& arguments);

private:
    bool runToEnd (const juce::StringArray& command, int timeoutMs);

    juce::File folder;
    bool ready = false;
    juce::String report;
};

} // namespace testing_support
