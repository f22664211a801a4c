/*
 * Picks the path of the settings file from the executable's folder and the environment. Both
 * public entry points build a candidate path beside the program and pass it through
 * SettingsFileFor, which gathers the facts; SettingsFileIn then decides from those alone, without
 * touching the system. Nothing is cached or created here.
 */
#include "frontend/SettingsLocation.h"

#include <unistd.h>

#include <cstdlib>

#include "frontend/PictureSources.h"
#include "settings/IniFile.h"

namespace framara {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  // getenv returns null for an unset variable, which must not reach the std::string constructor;
  // unset and empty thus look the same to callers.
  return value ? value : "";
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // A slash at position 0 is the root itself and is kept: "/a.ini" gives "/", while
  // "/usr/bin/a.ini" gives "/usr/bin".
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string SettingsFileFor(const std::string& besideExecutable) {
  return SettingsFileIn({.BesideExecutable = besideExecutable,
                         .BesideIsWritable = access(FolderOf(besideExecutable).c_str(), W_OK) == 0,
                         .ConfigHome = Environment("XDG_CONFIG_HOME"),
                         .Home = Environment("HOME")});
}

}  // namespace

std::string SettingsFileIn(const SettingsPlaces& places) {
  if (places.BesideIsWritable) return places.BesideExecutable;
  std::string configHome = places.ConfigHome;
  // An empty or relative value falls through to Home: with Home "/home/u" the result is
  // "/home/u/.config/framara/framara.ini".
  if (!configHome.starts_with('/')) {
    if (places.Home.empty()) return places.BesideExecutable;
    configHome = places.Home + "/.config";
  }
  return configHome + "/framara/framara.ini";
}

std::string WindowSettingsFile() {
  return SettingsFileFor(settings::SettingsFilePath());
}

std::string CommandLineSettingsFile() {
  return SettingsFileFor(JoinPath(FolderOf(settings::SettingsFilePath()), "framara.ini"));
}

}  // namespace framara
