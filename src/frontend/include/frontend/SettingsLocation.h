#pragma once

#include <string>

namespace framara {

// What decides where the settings file is kept.
struct SettingsPlaces {
  std::string BesideExecutable;   // the file beside the program
  bool BesideIsWritable = false;  // the program's folder may be written
  std::string ConfigHome{};       // $XDG_CONFIG_HOME, empty when unset
  std::string Home{};             // $HOME, empty when unset
};

// The settings file: beside the program while its folder can be written (a build folder),
// otherwise framara/framara.ini in the user's configuration folder ($XDG_CONFIG_HOME when it
// is an absolute path, else ~/.config), so that an installed program in a folder such as
// /usr/bin still keeps its settings. Without any configuration folder it stays beside.
std::string SettingsFileIn(const SettingsPlaces& places);

// The rule for this process, with the program's folder and environment as they are now: the
// window's file is its executable's path with the extension ".ini", the command line's is
// framara.ini in its own folder, the window's file when the two are installed together.
std::string WindowSettingsFile();
std::string CommandLineSettingsFile();

}  // namespace framara
