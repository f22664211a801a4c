/*
 * Checks how the configuration and pictures folders are worked out from texts passed as arguments,
 * so no row depends on the environment or on files of the machine.
 */
#include <gtest/gtest.h>

#include "settings/UserFolders.h"

namespace framara::settings {
namespace {

TEST(UserFoldersTest, ConfigurationFolderIsAnAbsoluteXdgConfigHomeOrDotConfig) {
  struct Case {
    const char* name;
    const char* configHome;
    const char* home;
    const char* expected;
  };
  // An empty text stands for an unset variable. With neither value the result is empty, not
  // "/.config" at the root.
  const Case cases[] = {
      {"named", "/home/me/.cfg", "/home/me", "/home/me/.cfg"},
      {"unset", "", "/home/me", "/home/me/.config"},
      {"a relative name is ignored", "cfg", "/home/me", "/home/me/.config"},
      {"no home either", "", "", ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ConfigFolderIn(row.configHome, row.home), row.expected);
  }
}

TEST(UserFoldersTest, PicturesFolderIsTheLastXdgPicturesDirThatNamesAFolder) {
  struct Case {
    const char* name;
    const char* userDirs;
    const char* expected;
  };
  // A line that does not count is skipped, which leaves the fallback, Pictures in the home folder.
  // $HOME must be followed by a slash or the closing quote, so $HOMEDIR is not taken as $HOME plus
  // "DIR". An escaped \$1 stays the literal text $1.
  const Case cases[] = {
      {"no file", "", "/home/me/Pictures"},
      {"as written by the desktop",
       "# This file is written by xdg-user-dirs-update\n"
       "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/me/Bilder"},
      {"an absolute folder", "XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
      {"the home folder itself", "XDG_PICTURES_DIR=\"$HOME\"", "/home/me"},
      {"escaped characters and line ends",
       "  XDG_PICTURES_DIR=\"$HOME/My \\\"Photos\\\" \\$1\"\r\n", "/home/me/My \"Photos\" $1"},
      {"the last assignment counts",
       "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n", "/home/me/New"},
      {"a relative folder is none", "XDG_PICTURES_DIR=\"Pictures\"\n", "/home/me/Pictures"},
      {"unquoted is none", "XDG_PICTURES_DIR=$HOME/Raw\n", "/home/me/Pictures"},
      {"another variable after $HOME is none", "XDG_PICTURES_DIR=\"$HOMEDIR/x\"\n",
       "/home/me/Pictures"},
      {"a commented line", "#XDG_PICTURES_DIR=\"/srv/x\"\n", "/home/me/Pictures"},
      {"a longer key", "XDG_PICTURES_DIR_OLD=\"/srv/x\"\n", "/home/me/Pictures"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PicturesFolderIn(row.userDirs, "/home/me"), row.expected);
  }
  // An empty home must not turn $HOME/Bilder into /Bilder; an absolute folder needs no home.
  EXPECT_EQ(PicturesFolderIn("XDG_PICTURES_DIR=\"$HOME/Bilder\"", ""), "")
      << "without a home folder there is no pictures folder";
  EXPECT_EQ(PicturesFolderIn("XDG_PICTURES_DIR=\"/srv/photos\"", ""), "/srv/photos");
}

}  // namespace
}  // namespace framara::settings
