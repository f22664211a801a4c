#pragma once

#include <sys/types.h>

#include <compare>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "common/UserError.h"

namespace framara {

// The directory entry a path names, to tell whether two paths meet: its folder resolved, its
// last component as written, since a write replaces a link there instead of following it.
std::filesystem::path EntryOf(const std::string& path);
// The file a source path is read from, links followed.
std::filesystem::path ResolvedEntryOf(const std::string& path);

// The files one run must never write over: its sources, as they are at its start, and the
// pictures it has written. A file is known by its device and inode, so that a name through a
// linked folder or a hard link is the same file as the source it reaches; a written picture
// is known by its entry too.
class FilesOfRun {
 public:
  // A source of the run: the file its path reads, and the entry of the path itself (a listed
  // link is the user's as much as the file it points to). A path that names nothing adds none.
  void AddSource(const std::string& sourcePath);
  // A picture the run has put in place.
  void AddWritten(const std::string& sourcePath, const std::string& outputPath);

  // Why the picture of `sourcePath` may not be framed into `outputPath`, whatever the
  // overwrite rule says: its source is a picture this run wrote, or its output is the same
  // file as its own source or another source of the run, or is a picture this run wrote.
  std::optional<UserError> RefusalOf(const std::string& sourcePath,
                                     const std::string& outputPath) const;

 private:
  struct FileId {
    dev_t Device = 0;
    ino_t Inode = 0;
    auto operator<=>(const FileId&) const = default;
  };
  static std::optional<FileId> FileOf(const std::string& path, bool followLink);
  const std::string* SourceFileAt(const std::optional<FileId>& file) const;
  const std::string* WrittenFrom(const std::filesystem::path& entry,
                                 const std::optional<FileId>& file) const;

  std::map<FileId, std::string> sources_;       // each with the path it was listed as
  std::map<FileId, std::string> writtenFiles_;  // each with the source it was framed from
  std::map<std::filesystem::path, std::string> writtenEntries_;  // likewise
};

}  // namespace framara
