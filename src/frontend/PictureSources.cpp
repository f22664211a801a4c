/*
 * Builds ordered lists of picture paths from directories, dropped items and command-line paths,
 * and derives the output directory from a source. Names read from a directory are sorted here,
 * because a directory iterator delivers them in no fixed order. PictureEntries treats a directory
 * it cannot read as empty, so CollectPictures has each directory probed before it is listed and
 * throws PathError instead.
 */
#include "frontend/PictureSources.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace framara {
namespace {

// The window's pattern "*.jp*g", and the two other JPEG extensions it misses.
constexpr std::string_view kPicturePatterns[] = {"*.jp*g", "*.jpe", "*.jfif"};

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Wildcard match with "*" only; the pattern is short, so plain backtracking is enough.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  // The star tries each run length from zero up, and the rest of the pattern must then fit to the
  // end of the name. For "*.jp*g" and "a.jpeg" the first star takes "a" and the second "e"; for
  // "a.jpg" the second takes nothing.
  if (pattern.front() == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (WildcardMatch(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  return !name.empty() && UpperAscii(pattern.front()) == UpperAscii(name.front()) &&
         WildcardMatch(pattern.substr(1), name.substr(1));
}

bool IsFileOrDirectory(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  auto status = entry.status(error);  // follows links; a dangling one gives an error
  if (error) return false;
  return std::filesystem::is_regular_file(status) || std::filesystem::is_directory(status);
}

// Opening the directory is the test itself. The iterators used afterwards just stop on an error,
// so without this call an unreadable directory would pass as an empty one.
void RequireReadableDirectory(const std::string& directory) {
  if (DIR* stream = opendir(directory.c_str())) {
    closedir(stream);
  } else {
    throw PathError("cannot read the directory " + directory);
  }
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The pictures of `directory` and, depth first, of its subdirectories, in directory order.
void AddPicturesBelow(const std::string& directory, const PictureSearch& search,
                      std::vector<std::string>& rows) {
  RequireReadableDirectory(directory);
  struct stat skipped {};
  // stat follows links, so an output directory named through a link is still recognised. One that
  // does not exist yet leaves nothing to skip.
  const bool skips =
      !search.SkippedDirectory.empty() && stat(search.SkippedDirectory.c_str(), &skipped) == 0;
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entries(directory, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    names.push_back(entries->path().filename().string());
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return ComesBeforeInDirectoryOrder(a, b);
  });
  // Files and subdirectories share one sorted sequence: "a.jpg", "B" and "c.jpg" give a.jpg, the
  // pictures inside B, then c.jpg.
  for (const std::string& name : names) {
    const std::string path = JoinPath(directory, name);
    struct stat entry {};
    // lstat does not follow links, so a link to a directory fails S_ISDIR here and S_ISREG after
    // the stat below, while a link to a picture file passes. An entry removed since the listing is
    // passed over.
    if (lstat(path.c_str(), &entry) != 0) continue;
    if (S_ISDIR(entry.st_mode)) {
      if (!skips || !SameFile(entry, skipped)) AddPicturesBelow(path, search, rows);
    } else if (MatchesPicturePattern(name) && stat(path.c_str(), &entry) == 0 &&
               S_ISREG(entry.st_mode)) {
      rows.push_back(path);
    }
  }
}

// The files of a list: each row's file by device and inode, or its absolute path while it
// names none.
class ListedFiles {
 public:
  // False when the list holds the file of `path` already; otherwise it does from now on.
  bool Add(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) return files_.emplace(info.st_dev, info.st_ino).second;
    std::error_code error;
    // Normalising makes "x/./a.jpg" and "x/a.jpg" one entry although neither can be looked up.
    return paths_.insert(std::filesystem::absolute(path, error).lexically_normal().string()).second;
  }

 private:
  std::set<std::pair<dev_t, ino_t>> files_;
  std::set<std::string> paths_;
};

}  // namespace

bool MatchesPicturePattern(std::string_view name) {
  return std::ranges::any_of(
      kPicturePatterns, [name](std::string_view pattern) { return WildcardMatch(pattern, name); });
}

// When neither name comes first in upper case, they differ at most in case and the bytes decide:
// "A.jpg" (65) precedes "a.jpg" (97). Bytes compare as unsigned, so those above 127 follow the
// ASCII ones.
bool ComesBeforeInDirectoryOrder(std::string_view a, std::string_view b) {
  auto byUpper = [](char x, char y) {
    return static_cast<unsigned char>(UpperAscii(x)) < static_cast<unsigned char>(UpperAscii(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byUpper)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), byUpper)) return false;
  auto byByte = [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byByte);
}

std::vector<std::string> PictureEntries(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entries(directory, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    std::string name = entries->path().filename().string();
    if (MatchesPicturePattern(name) && IsFileOrDirectory(*entries)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return ComesBeforeInDirectoryOrder(a, b);
  });
  return names;
}

std::vector<std::string> PicturesOfDirectory(const std::string& directory) {
  std::vector<std::string> rows;
  for (const std::string& name : PictureEntries(directory))
    rows.push_back(JoinPath(directory, name));
  return rows;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::string WithoutTrailingSlash(std::string directory) {
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return directory;
}

std::string DeriveOutputDirectory(const std::string& source) {
  std::error_code error;
  if (std::filesystem::is_directory(source, error)) return JoinPath(source, "output");
  // The slash stays in the folder part, so "/p/a.jpg" gives "/p/output" and "/a.jpg" gives
  // "/output"; a bare "a.jpg" gives the relative "output".
  auto slash = source.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : source.substr(0, slash + 1);
  return folder + "output";
}

std::string OutputDirectoryFor(bool underSource, const std::string& outputDirectory,
                               const std::string& source) {
  return underSource ? DeriveOutputDirectory(source) : outputDirectory;
}

DroppedPictures PicturesFromDrop(const std::vector<std::string>& paths) {
  DroppedPictures dropped;
  for (const std::string& dropPath : paths) {
    std::string path = WithoutTrailingSlash(dropPath);
    std::error_code error;
    std::size_t before = dropped.Rows.size();
    if (std::filesystem::is_directory(path, error)) {
      std::ranges::move(PicturesOfDirectory(path), std::back_inserter(dropped.Rows));
    } else if (MatchesPicturePattern(std::filesystem::path(path).filename().string())) {
      dropped.Rows.push_back(path);
    }
    // A folder without pictures adds no row and so leaves the source at the item before it.
    if (dropped.Rows.size() > before) dropped.LastSource = path;
  }
  return dropped;
}

NewRows RowsNotListed(const std::vector<std::string>& listed,
                      const std::vector<std::string>& paths) {
  // One set takes the listed rows and then each accepted path, so repeats within `paths` count
  // too: with a listed, the paths a, b, b give the row b and AlreadyListed 2.
  ListedFiles files;
  for (const std::string& row : listed) files.Add(row);
  NewRows added;
  for (const std::string& path : paths) {
    if (files.Add(path)) {
      added.Rows.push_back(path);
    } else {
      ++added.AlreadyListed;
    }
  }
  return added;
}

std::vector<std::string> CollectPictures(const std::vector<std::string>& paths,
                                         const PictureSearch& search) {
  std::vector<std::string> rows;
  for (const std::string& path : paths) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) throw PathError("no such file or directory: " + path);
    if (S_ISDIR(info.st_mode) && search.Recursive) {
      // The skipped directory is compared only with entries below `path`, so a path that is itself
      // that directory is still searched.
      AddPicturesBelow(path, search, rows);
    } else if (S_ISDIR(info.st_mode)) {
      RequireReadableDirectory(path);
      std::ranges::move(PicturesOfDirectory(path), std::back_inserter(rows));
    } else if (S_ISREG(info.st_mode)) {
      // A file named outright is taken whatever its extension, and a path given twice gives two
      // rows.
      rows.push_back(path);
    } else {
      throw PathError("not a file or directory: " + path);
    }
  }
  return rows;
}

}  // namespace framara
