#include "cli/PictureList.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace framara::cli {
namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCased(std::string_view text) {
  std::string upper(text);
  std::ranges::transform(upper, upper.begin(), Upper);
  return upper;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Regular files and directories, through symbolic links; a dangling link fails the stat.
bool IsFileOrDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode));
}

std::string Joined(const std::string& directory, const std::string& name) {
  return directory.ends_with('/') ? directory + name : directory + "/" + name;
}

}  // namespace

bool MatchesPicturePattern(std::string_view name) {
  // "*.jp*g": a ".jp" somewhere, and a final "g" after it.
  std::string upper = UpperCased(name);
  auto dotJp = upper.find(".JP");
  return dotJp != std::string::npos && upper.size() >= dotJp + 4 && upper.back() == 'G';
}

std::vector<std::string> PicturesOfDirectory(const std::string& directory) {
  std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(directory.c_str()), closedir);
  if (!stream) throw PathError("cannot read the directory " + directory);
  std::vector<std::string> names;
  while (const dirent* entry = readdir(stream.get())) {
    std::string name = entry->d_name;
    if (MatchesPicturePattern(name) && IsFileOrDirectory(Joined(directory, name))) {
      names.push_back(std::move(name));
    }
  }
  std::ranges::sort(names, [](const std::string& a, const std::string& b) {
    std::string upperA = UpperCased(a), upperB = UpperCased(b);
    return upperA != upperB ? upperA < upperB : a < b;
  });
  std::vector<std::string> rows;
  for (const std::string& name : names) rows.push_back(Joined(directory, name));
  return rows;
}

std::vector<std::string> CollectPictures(const std::vector<std::string>& paths) {
  std::vector<std::string> rows;
  for (const std::string& path : paths) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) throw PathError("no such file or directory: " + path);
    if (S_ISDIR(info.st_mode)) {
      std::ranges::move(PicturesOfDirectory(path), std::back_inserter(rows));
    } else if (S_ISREG(info.st_mode)) {
      rows.push_back(path);
    } else {
      throw PathError("not a file or directory: " + path);
    }
  }
  return rows;
}

std::string DerivedOutputDirectory(const std::string& source) {
  if (IsDirectory(source)) return Joined(source, "output");
  auto slash = source.rfind('/');
  return (slash == std::string::npos ? std::string() : source.substr(0, slash + 1)) + "output";
}

}  // namespace framara::cli
