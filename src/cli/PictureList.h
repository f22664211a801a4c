#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace framara::cli {

// A PATH argument that names nothing usable.
class PathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when a name matches the pictures' wildcard "*.jp*g", without regard to ASCII case.
bool MatchesPicturePattern(std::string_view name);

// The rows a directory contributes, as the window's directory mode lists them: the entries
// matching the pattern, ordered by their upper-cased names (ties in byte order), regular files
// and directories only (symbolic links followed), each as the directory path, "/" and the name.
std::vector<std::string> PicturesOfDirectory(const std::string& directory);

// The file list for the PATH arguments in their order: a file is one row, a directory adds
// its pictures. A PATH that does not exist, or is neither a file nor a directory, raises a
// PathError.
std::vector<std::string> CollectPictures(const std::vector<std::string>& paths);

// The output directory the window derives from its source field: "output" inside a directory
// that exists, else "output" beside the named file.
std::string DerivedOutputDirectory(const std::string& source);

}  // namespace framara::cli
