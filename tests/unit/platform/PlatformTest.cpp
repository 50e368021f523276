/*
 * Tests the platform layer's language lookup and its file helpers against a controlled
 * environment. The language cases run under temporary values of the locale variables, which belong
 * to the whole process and so are put back after each case. The file cases work inside a temporary
 * home folder.
 */
#include "core/platform/Platform.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace
{
    // Sets the three locale variables for a scope (nullptr unsets) and restores them.
    class LocaleEnvironment
    {
    public:
        LocaleEnvironment (const char* all, const char* messages, const char* lang)
        {
            set ("LC_ALL", all);
            set ("LC_MESSAGES", messages);
            set ("LANG", lang);
        }

        // Runs at the end of each loop pass, so no case sees the variables of the one before.
        ~LocaleEnvironment()
        {
            for (auto& [name, value] : saved)
                value.has_value() ? (void) ::setenv (name.c_str(), value->c_str(), 1) : (void) ::unsetenv (name.c_str());
        }

    private:
        void set (const char* name, const char* value)
        {
            // The old value is copied into a string before setenv or unsetenv runs, as either may
            // invalidate the pointer from getenv. The optional keeps "unset" apart from "set but
            // empty".
            const auto* old = std::getenv (name);
            saved.emplace_back (name, old != nullptr ? std::optional<std::string> (old) : std::nullopt);
            value != nullptr ? (void) ::setenv (name, value, 1) : (void) ::unsetenv (name);
        }

        std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    };
}

TEST (Platform, UserLanguageComesFromTheLocaleVariablesInOrder)
{
    struct Case { const char* all; const char* messages; const char* lang; const char* expected; };

    // LC_ALL goes before LC_MESSAGES, and that before LANG; empty values are passed over. "C" is
    // not passed over: in LC_ALL it gives no language even though LANG names German. Region,
    // encoding and modifier are cut off and the rest is lower-cased, so "ES" gives "es".
    const Case cases[] = {
        { nullptr, nullptr, "de_DE.UTF-8", "de" },
        { nullptr, "fr_FR", "de_DE.UTF-8", "fr" },
        { "pt_BR.UTF-8", "fr_FR", "de_DE", "pt" },
        { "", "", "ko_KR.UTF-8", "ko" },
        { nullptr, nullptr, "sr_RS@latin", "sr" },
        { nullptr, nullptr, "fil_PH", "fil" },
        { nullptr, nullptr, "ES", "es" },
        { "C", nullptr, "de_DE.UTF-8", "" },
        { nullptr, nullptr, "C.UTF-8", "" },
        { nullptr, nullptr, "POSIX", "" },
        { nullptr, nullptr, "", "" },
        { nullptr, nullptr, nullptr, "" },
        { nullptr, nullptr, "en_US.UTF-8", "en" },
    };

    for (const auto& c : cases)
    {
        LocaleEnvironment env (c.all, c.messages, c.lang);
        EXPECT_EQ (platform::getUserLanguageCode(), c.expected)
            << (c.all ? c.all : "-") << " / " << (c.messages ? c.messages : "-") << " / " << (c.lang ? c.lang : "-");
    }
}

TEST (Platform, FilesAndFoldersAreToldApart)
{
    testing_support::TemporaryHome home;
    const auto folder = home.getFolder().getChildFile ("d");
    const auto file = home.getFolder().getChildFile ("f");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (file.create());

    EXPECT_TRUE (platform::isExistingFile (file));
    EXPECT_FALSE (platform::isExistingFile (folder));
    EXPECT_FALSE (platform::isExistingFile (home.getFolder().getChildFile ("missing")));
    EXPECT_TRUE (platform::isDirectory (folder));
    EXPECT_FALSE (platform::isDirectory (file));

    EXPECT_EQ (platform::getRoamingAppDataFolder(), home.getFolder().getChildFile (".config"));

    // A private file is made only where nothing is.
    const auto secret = home.getFolder().getChildFile ("s");
    EXPECT_TRUE (platform::createPrivateFile (secret));
    EXPECT_FALSE (platform::createPrivateFile (secret));
    // None of a, a/b or a/b/c exists yet, so missing parents must be created too.
    EXPECT_TRUE (platform::createPrivateDirectory (home.getFolder().getChildFile ("a/b/c")));
    // Unlike the file call, an existing directory counts as success; only a file in its place
    // makes the call fail.
    EXPECT_TRUE (platform::createPrivateDirectory (folder));
    EXPECT_FALSE (platform::createPrivateDirectory (file));
}
