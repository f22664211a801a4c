#pragma once

#include <string>
#include <string_view>

namespace framara::settings {

// The user's own folders, by the rules the desktops share (the XDG base and user folders).

// The home folder: $HOME when it is an absolute path, else the password database's entry;
// empty when neither gives one.
std::string HomeFolder();

// The folder of the user's configuration files: `configHome` ($XDG_CONFIG_HOME) when it is an
// absolute path, else ".config" in `home`; empty without either.
std::string ConfigFolderIn(const std::string& configHome, const std::string& home);
std::string ConfigFolder();

// The pictures folder as the user folders file `userDirs` (user-dirs.dirs, shell assignments
// such as XDG_PICTURES_DIR="$HOME/Pictures") names it: the last assignment of
// XDG_PICTURES_DIR, its quotes and backslashes removed and a leading $HOME replaced by `home`.
// A value that is neither absolute nor under $HOME is no folder; without one the folder is
// "Pictures" in `home`.
std::string PicturesFolderIn(std::string_view userDirs, const std::string& home);
// The same for this user, from user-dirs.dirs in ConfigFolder(); empty without a home folder.
std::string PicturesFolder();

}  // namespace framara::settings
