#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The picture lists both front ends build: a directory's pictures, dropped files and
// folders, the paths of a command line, and the output directory derived from a source.
namespace framara {

// True when `name` matches one of the picture patterns "*.jp*g", "*.jpe" and "*.jfif" (each
// star any run of characters), ASCII letters compared without regard to case.
bool MatchesPicturePattern(std::string_view name);

// The order a directory search delivers names in: compared with ASCII letters upper-cased,
// ties broken by the bytes themselves.
bool ComesBeforeInDirectoryOrder(std::string_view a, std::string_view b);

// The names of the entries directly in `directory` that match the picture pattern, in
// directory order. Regular files and directories count (symbolic links followed); sockets,
// FIFOs, devices and dangling links are left out. An unreadable directory has none.
std::vector<std::string> PictureEntries(const std::string& directory);

// The rows a directory contributes, as the window's directory mode lists them: each entry of
// PictureEntries as the directory path, "/" and the name.
std::vector<std::string> PicturesOfDirectory(const std::string& directory);

// `directory` and `name` joined by one slash (none added after a trailing slash, as for "/").
std::string JoinPath(const std::string& directory, const std::string& name);

// A picked directory as the source field shows it: without trailing slashes, except "/".
std::string WithoutTrailingSlash(std::string directory);

// The output directory derived from a source path: "output" inside it when it is an existing
// directory, otherwise "output" beside it (a file, or a directory removed since it was picked).
std::string DeriveOutputDirectory(const std::string& source);

// The output directory of a run over pictures from `source`: DeriveOutputDirectory while
// `underSource` (SAVE_TO_OUTPUT) is on, otherwise the fixed `outputDirectory`.
std::string OutputDirectoryFor(bool underSource, const std::string& outputDirectory,
                               const std::string& source);

// What files and folders dropped onto the file list contribute: each picture file (by the
// picture pattern) and the picture entries of each folder, in drop order, and the last item
// that contributed a row (empty when none did).
struct DroppedPictures {
  std::vector<std::string> Rows;
  std::string LastSource;
};
DroppedPictures PicturesFromDrop(const std::vector<std::string>& paths);

// What a file list holding `listed` takes of `paths`: each path, in order, unless it names a
// file that the list or an earlier path holds already (the same file by device and inode,
// however the path reaches it; a path that names no file by its absolute path). The paths left
// out are counted.
struct NewRows {
  std::vector<std::string> Rows;
  int AlreadyListed = 0;
};
NewRows RowsNotListed(const std::vector<std::string>& listed,
                      const std::vector<std::string>& paths);

// A path given to the command line that names nothing usable.
class PathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How the command line searches a directory it is given: its own picture entries only, or
// with Recursive the pictures of its subdirectories as well, each where its name comes in
// directory order (symbolic links to directories are not followed, so no search loops), the
// directory SkippedDirectory names (the output directory) left out.
struct PictureSearch {
  bool Recursive = false;
  std::string SkippedDirectory;
};

// The file list for the paths of a command line in their order: a file is one row, a
// directory adds its pictures. A path that does not exist, is neither a file nor a directory,
// or is a directory that cannot be read (a subdirectory too) raises a PathError.
std::vector<std::string> CollectPictures(const std::vector<std::string>& paths,
                                         const PictureSearch& search = {});

}  // namespace framara
