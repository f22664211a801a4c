/*
 * Checks where the settings file goes: beside the program if its folder is writable, otherwise
 * under the user's configuration folder. The choice is tested first on made-up places, then on the
 * running test program.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "frontend/SettingsLocation.h"

namespace framara {
namespace {

TEST(SettingsLocationTest, BesideTheProgramWhileItsFolderCanBeWritten) {
  struct Case {
    const char* name;
    SettingsPlaces places;
    std::string expected;
  };
  const std::string beside = "/usr/bin/framara.ini";
  // When the program's folder is not writable, an absolute configuration folder wins, then
  // ".config" in the home folder. With neither, the path beside the program is all that remains.
  const Case cases[] = {
      {"a writable build folder", {beside, true, "/home/me/.cfg", "/home/me"}, beside},
      {"configuration folder named",
       {beside, false, "/home/me/.cfg", "/home/me"},
       "/home/me/.cfg/framara/framara.ini"},
      {"configuration folder unset",
       {beside, false, "", "/home/me"},
       "/home/me/.config/framara/framara.ini"},
      {"a relative configuration folder is ignored",
       {beside, false, "cfg", "/home/me"},
       "/home/me/.config/framara/framara.ini"},
      {"no configuration folder at all", {beside, false, "", ""}, beside},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SettingsFileIn(row.places), row.expected);
  }
}

TEST(SettingsLocationTest, TheProgramsOfABuildFolderKeepTheirFileBesideThem) {
  char resolved[PATH_MAX];
  ASSERT_NE(realpath("/proc/self/exe", resolved), nullptr);
  const std::filesystem::path executable(resolved);
  // The expected paths hold only in a writable folder, so this is checked first.
  ASSERT_EQ(access(executable.parent_path().c_str(), W_OK), 0);
  // The window's file adds ".ini" to the whole program name, while the command line's has a fixed
  // name.
  EXPECT_EQ(WindowSettingsFile(), executable.string() + ".ini");
  EXPECT_EQ(CommandLineSettingsFile(), (executable.parent_path() / "framara.ini").string());
}

}  // namespace
}  // namespace framara
