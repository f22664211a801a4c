#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace framara::cli {

// A PATH argument that names nothing usable.
class PathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The rows a directory contributes, exactly as the window's directory mode lists them, each
// as the directory path, "/" and the name. A directory that cannot be read raises a PathError.
std::vector<std::string> PicturesOfDirectory(const std::string& directory);

// The file list for the PATH arguments in their order: a file is one row, a directory adds
// its pictures. A PATH that does not exist, or is neither a file nor a directory, raises a
// PathError.
std::vector<std::string> CollectPictures(const std::vector<std::string>& paths);

}  // namespace framara::cli
