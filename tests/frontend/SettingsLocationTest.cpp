#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "frontend/SettingsLocation.h"

namespace framara {
namespace {

// An installed program keeps its settings in the user's configuration folder, whether or not
// its own folder can be written (root may write /usr/bin); only a portable copy and a build
// folder keep them beside the program.
TEST(SettingsLocationTest, BesideTheProgramOnlyForAPortableCopyOrABuildFolder) {
  struct Case {
    const char* name;
    SettingsPlaces places;
    std::string expected;
  };
  const std::string beside = "/usr/bin/framara.ini";
  const std::string config = "/home/me/.config/framara/framara.ini";
  const Case cases[] = {
      {"an installed program", {beside, false, false, "/home/me/.config"}, config},
      {"a portable copy", {beside, true, false, "/home/me/.config"}, beside},
      {"a build folder", {beside, false, true, "/home/me/.config"}, beside},
      {"no configuration folder at all", {beside, false, false, ""}, beside},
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
  ASSERT_TRUE(std::filesystem::exists(executable.parent_path() / "CMakeCache.txt"));
  EXPECT_EQ(WindowSettingsFile(), executable.string() + ".ini");
  EXPECT_EQ(CommandLineSettingsFile(), (executable.parent_path() / "framara.ini").string());
}

}  // namespace
}  // namespace framara
