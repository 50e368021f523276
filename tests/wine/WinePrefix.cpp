#include "WinePrefix.h"

#include <cstdlib>
#include <iostream>

namespace testing_support
{

namespace
{
    // A deadline that only catches a hang. (The script that makes the prefix keeps its
    // own: its output ends only with it.)
    constexpr int shutdownTimeoutMs = 60000;
}

WinePrefix::WinePrefix()
    : folder (juce::File::createTempFile ("vornorvel-wine"))
{
    if (! folder.createDirectory())
        return;

    ::setenv ("WINEPREFIX", folder.getFullPathName().toRawUTF8(), 1);
    ::setenv ("WINEDEBUG", "-all", 1);
    ::setenv ("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);

    // What Wine printed about a try that failed reaches the test's log, also when a
    // later try made the prefix.
    juce::ChildProcess maker;
    ready = maker.start ({ "bash", VORNORVEL_MAKE_WINE_PREFIX, folder.getFullPathName() },
                         juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    report = ready ? maker.readAllProcessOutput() : "bash could not start " VORNORVEL_MAKE_WINE_PREFIX;
    ready = ready && maker.waitForProcessToFinish (-1) && maker.getExitCode() == 0
            && getRoamingFolder().isDirectory();

    if (report.isNotEmpty())
        std::cerr << report << std::endl;
}

WinePrefix::~WinePrefix()
{
    runToEnd ({ "wineserver", "--kill" }, shutdownTimeoutMs);
    runToEnd ({ "wineserver", "--wait" }, shutdownTimeoutMs);
    folder.deleteRecursively();
}

juce::File WinePrefix::getRoamingFolder() const
{
    // drive_c/users/<the user>/AppData/Roaming; "Public" is the shared profile.
    for (const auto& user : folder.getChildFile ("drive_c/users").findChildFiles (juce::File::findDirectories, false))
        if (user.getFileName() != "Public")
            return user.getChildFile ("AppData/Roaming");

    return {};
}

juce::String WinePrefix::windowsPath (const juce::File& file)
{
    return "Z:" + file.getFullPathName().replaceCharacter ('/', '\\');
}

std::unique_ptr<juce::ChildProcess> WinePrefix::start (const juce::File& program, const juce::StringArray& arguments)
{
    juce::StringArray command { "wine", program.getFullPathName() };
    command.addArray (arguments);

    auto process = std::make_unique<juce::ChildProcess>();

    if (! process->start (command, 0))
        return nullptr;

    return process;
}

bool WinePrefix::runToEnd (const juce::StringArray& command, int timeoutMs)
{
    juce::ChildProcess process;
    return process.start (command, 0) && process.waitForProcessToFinish (timeoutMs) && process.getExitCode() == 0;
}

} // namespace testing_support
