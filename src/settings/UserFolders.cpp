/*
 * Works out the user's home, configuration and pictures folders from the environment, the password
 * database and user-dirs.dirs. HomeFolder feeds ConfigFolderIn, whose folder holds the file that
 * PicturesFolderIn parses. The two functions ending in In take their inputs as arguments and touch
 * neither environment nor disk. An empty string means that no folder was found, and callers must
 * test for it before adding a path.
 */
#include "settings/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "common/RegularFile.h"

namespace framara::settings {
namespace {

constexpr std::string_view kPicturesKey = "XDG_PICTURES_DIR=";
constexpr std::string_view kHome = "$HOME";
// The file holds a handful of short lines.
constexpr std::size_t kLargestUserDirs = 1 << 16;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one both give "", since a std::string must not be built from
  // null.
  return value ? value : "";
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The text between the double quotes of `value`, each backslash taking the character after
// it as it stands; nothing when the quotes are missing.
std::optional<std::string> Unquoted(std::string_view value) {
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
  value = value.substr(1, value.size() - 2);
  std::string text;
  for (std::size_t at = 0; at < value.size(); ++at) {
    // A backslash with nothing after it stays as it is.
    if (value[at] == '\\' && at + 1 < value.size()) ++at;
    text += value[at];
  }
  return text;
}

// The folder one XDG_PICTURES_DIR value names, or nothing when it names none.
std::optional<std::string> PicturesFolderOf(std::string_view value, const std::string& home) {
  std::optional<std::string> text = Unquoted(value);
  if (!text) return std::nullopt;
  // The name must end after $HOME: "$HOME/Pictures" with home "/home/user" gives
  // "/home/user/Pictures", while "$HOMEWORK/a" is not under home and, being no absolute path,
  // names no folder.
  const bool underHome =
      text->starts_with(kHome) && (text->size() == kHome.size() || (*text)[kHome.size()] == '/');
  if (underHome) {
    if (home.empty()) return std::nullopt;
    return home + text->substr(kHome.size());
  }
  if (!text->starts_with('/')) return std::nullopt;
  return text;
}

}  // namespace

std::string HomeFolder() {
  const std::string home = Environment("HOME");
  if (home.starts_with('/')) return home;
  const passwd* entry = getpwuid(getuid());
  // The entry belongs to the C library and a later call may overwrite it, so the path is copied
  // into the returned string.
  return entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : "";
}

std::string ConfigFolderIn(const std::string& configHome, const std::string& home) {
  // A relative or empty XDG_CONFIG_HOME is passed over in favour of .config under home.
  if (configHome.starts_with('/')) return configHome;
  return home.empty() ? "" : home + "/.config";
}

std::string ConfigFolder() {
  return ConfigFolderIn(Environment("XDG_CONFIG_HOME"), HomeFolder());
}

std::string PicturesFolderIn(std::string_view userDirs, const std::string& home) {
  std::optional<std::string> folder;
  while (!userDirs.empty()) {
    const std::size_t end = userDirs.find('\n');
    const std::string_view line = Trimmed(userDirs.substr(0, end));
    userDirs = end == std::string_view::npos ? std::string_view() : userDirs.substr(end + 1);
    if (!line.starts_with(kPicturesKey)) continue;
    // The last line that names a folder wins; a later one that names none leaves the earlier
    // folder standing.
    if (auto named = PicturesFolderOf(line.substr(kPicturesKey.size()), home)) folder = named;
  }
  if (folder) return *folder;
  return home.empty() ? "" : home + "/Pictures";
}

std::string PicturesFolder() {
  const std::string home = HomeFolder();
  const std::string config = ConfigFolderIn(Environment("XDG_CONFIG_HOME"), home);
  // Without a configuration folder nothing is read, as the path would otherwise become
  // "/user-dirs.dirs" in the root. Empty text leads PicturesFolderIn to its fallback, Pictures
  // under home.
  const std::string userDirs =
      config.empty() ? ""
                     : ReadRegularFile(config + "/user-dirs.dirs", kLargestUserDirs).value_or("");
  return PicturesFolderIn(userDirs, home);
}

}  // namespace framara::settings
