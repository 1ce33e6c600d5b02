// Where the programs look for their landmark files on Linux and the like.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/install/DataSearch.h"

namespace lumeridan {

namespace {

TEST(DataSearch, TheUserDirectoryFollowsTheBaseDirectoryRules) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/pilot/data", "/home/pilot", "/srv/pilot/data/lumeridan"},
        {nullptr, "/home/pilot", "/home/pilot/.local/share/lumeridan"},
        {"", "/home/pilot", "/home/pilot/.local/share/lumeridan"},
        {"relative/data", "/home/pilot", "/home/pilot/.local/share/lumeridan"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " / " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(UserDataDirectoryFrom(c.xdgDataHome, c.home), c.expected);
    }
}

TEST(DataSearch, TheInstalledDataLiesInTheShareTreeBesideTheProgramsDirectory) {
    EXPECT_EQ(ProgramDataDirectoryFrom("/usr/bin/lumeridan-cli"), "/usr/share/lumeridan/data");
    EXPECT_EQ(ProgramDataDirectoryFrom("/opt/lumeridan/bin/lumeridan"),
              "/opt/lumeridan/share/lumeridan/data");
    EXPECT_EQ(ProgramDataDirectoryFrom(""), "");
}

TEST(DataSearch, TheWorkingDirectoryComesFirstThenTheUsersThenTheInstalledData) {
    ASSERT_EQ(setenv("XDG_DATA_HOME", "/srv/pilot/data", 1), 0);
    const std::filesystem::path program = ExecutablePath();
    ASSERT_EQ(program.filename(), "app_install_tests");

    const std::vector<std::string> expected{"", "/srv/pilot/data/lumeridan",
                                            ProgramDataDirectoryFrom(program)};
    EXPECT_EQ(DataSearchDirectories(), expected);
    unsetenv("XDG_DATA_HOME");
}

}  // namespace

}  // namespace lumeridan
