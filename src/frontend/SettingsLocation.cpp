/*
 * Chooses the path of the settings file. The two public entry points name a candidate beside the
 * executable, SettingsFileFor gathers the facts from the disk, and SettingsFileIn decides from
 * those facts alone.
 */
#include "frontend/SettingsLocation.h"

#include <sys/stat.h>

#include "frontend/PictureSources.h"
#include "settings/IniFile.h"
#include "settings/UserFolders.h"

namespace framara {
namespace {

// lstat looks at the entry itself, so a dangling link also counts as existing.
bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  // A bare name yields ".", since JoinPath would turn an empty folder into a path from the root.
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string SettingsFileFor(const std::string& besideExecutable) {
  return SettingsFileIn(
      {.BesideExecutable = besideExecutable,
       .PortableCopy = Exists(besideExecutable),
       .BuildTree = Exists(JoinPath(FolderOf(besideExecutable), "CMakeCache.txt")),
       .ConfigFolder = settings::ConfigFolder()});
}

}  // namespace

std::string SettingsFileIn(const SettingsPlaces& places) {
  if (places.PortableCopy || places.BuildTree || places.ConfigFolder.empty()) {
    return places.BesideExecutable;
  }
  return places.ConfigFolder + "/framara/framara.ini";
}

std::string WindowSettingsFile() {
  return SettingsFileFor(settings::SettingsFilePath());
}

std::string CommandLineSettingsFile() {
  return SettingsFileFor(JoinPath(FolderOf(settings::SettingsFilePath()), "framara.ini"));
}

}  // namespace framara
