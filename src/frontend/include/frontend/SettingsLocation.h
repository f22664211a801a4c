#pragma once

#include <string>

namespace framara {

// What decides where the settings file is kept.
struct SettingsPlaces {
  std::string BesideExecutable;  // the file beside the program
  bool PortableCopy = false;     // that file exists already: a copy kept with its settings
  bool BuildTree = false;        // the program runs from its build folder
  std::string ConfigFolder{};    // the user's configuration folder, empty when there is none
};

// The settings file: beside the program for a portable copy (a settings file is there
// already) and in its build folder, otherwise framara/framara.ini in the user's configuration
// folder ($XDG_CONFIG_HOME when it is an absolute path, else ~/.config), so that an installed
// program never writes into a folder such as /usr/bin. Without any configuration folder it
// stays beside.
std::string SettingsFileIn(const SettingsPlaces& places);

// The rule for this process, with the program's folder and environment as they are now: the
// window's file is its executable's path with the extension ".ini", the command line's is
// framara.ini in its own folder, the window's file when the two are installed together. The
// program's folder is a build folder when it holds CMakeCache.txt.
std::string WindowSettingsFile();
std::string CommandLineSettingsFile();

}  // namespace framara
