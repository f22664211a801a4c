/*
 * Turns path arguments into one flat list of picture rows, keeping argument order; the first
 * unusable path throws, so no partial list is returned.
 */
#include "cli/PictureList.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "pipeline/PictureSources.h"

namespace framara::cli {

std::vector<std::string> PicturesOfDirectory(const std::string& directory) {
  // Opened only as a probe, so that an unreadable directory raises PathError before PictureEntries
  // is asked for its names.
  if (DIR* stream = opendir(directory.c_str())) {
    closedir(stream);
  } else {
    throw PathError("cannot read the directory " + directory);
  }
  std::vector<std::string> rows;
  for (const std::string& name : PictureEntries(directory)) rows.push_back(JoinPath(directory, name));
  return rows;
}

std::vector<std::string> CollectPictures(const std::vector<std::string>& paths) {
  std::vector<std::string> rows;
  for (const std::string& path : paths) {
    struct stat info {};
    // stat follows symbolic links, so a link to a directory is expanded like the directory itself.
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

}  // namespace framara::cli
