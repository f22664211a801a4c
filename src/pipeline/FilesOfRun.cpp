/*
 * Refuses a conversion whose source was written earlier in the run, or whose output would replace
 * a source or an earlier output. Sources are known by device and inode, outputs by these and by
 * path, so that a hard link or another spelling of a path still matches. RefusalOf only reads the
 * tables, so it judges by what AddSource and AddWritten recorded before the call.
 */
#include "pipeline/FilesOfRun.h"

#include <sys/stat.h>

#include <system_error>

namespace framara {

// Resolves links in the folder but not in the last name: with /a linking to /b, /a/x.jpg becomes
// /b/x.jpg even if x.jpg is itself a link.
std::filesystem::path EntryOf(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
  const std::filesystem::path folder =
      std::filesystem::weakly_canonical(absolute.parent_path(), error);
  return error ? absolute : folder / absolute.filename();
}

std::filesystem::path ResolvedEntryOf(const std::string& path) {
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
  return error ? EntryOf(path) : resolved;
}

std::optional<FilesOfRun::FileId> FilesOfRun::FileOf(const std::string& path, bool followLink) {
  struct stat info {};
  const int status = followLink ? stat(path.c_str(), &info) : lstat(path.c_str(), &info);
  if (status != 0) return std::nullopt;
  return FileId{info.st_dev, info.st_ino};
}

void FilesOfRun::AddSource(const std::string& sourcePath) {
  // A link is recorded under two ids, its target's and its own; for a plain file both are equal
  // and emplace keeps the first path.
  for (const bool followLink : {true, false}) {
    if (const std::optional<FileId> file = FileOf(sourcePath, followLink)) {
      sources_.emplace(*file, sourcePath);
    }
  }
}

void FilesOfRun::AddWritten(const std::string& sourcePath, const std::string& outputPath) {
  writtenEntries_.insert_or_assign(EntryOf(outputPath), sourcePath);
  // The id can be had only once the output exists on disk; before that, the path alone is
  // recorded.
  if (const std::optional<FileId> file = FileOf(outputPath, false)) {
    writtenFiles_.insert_or_assign(*file, sourcePath);
  }
}

const std::string* FilesOfRun::SourceFileAt(const std::optional<FileId>& file) const {
  if (!file) return nullptr;
  const auto source = sources_.find(*file);
  return source == sources_.end() ? nullptr : &source->second;
}

const std::string* FilesOfRun::WrittenFrom(const std::filesystem::path& entry,
                                           const std::optional<FileId>& file) const {
  // The path still matches when no file can be found there.
  if (const auto written = writtenEntries_.find(entry); written != writtenEntries_.end()) {
    return &written->second;
  }
  if (!file) return nullptr;
  const auto written = writtenFiles_.find(*file);
  return written == writtenFiles_.end() ? nullptr : &written->second;
}

std::optional<UserError> FilesOfRun::RefusalOf(const std::string& sourcePath,
                                               const std::string& outputPath) const {
  const std::optional<FileId> sourceFile = FileOf(sourcePath, true);
  const std::optional<FileId> sourceEntry = FileOf(sourcePath, false);
  const std::string* framedFrom = WrittenFrom(ResolvedEntryOf(sourcePath), sourceFile);
  if (!framedFrom) framedFrom = WrittenFrom(EntryOf(sourcePath), sourceEntry);
  if (framedFrom) return UserError(Message::SourceWrittenInRun, {sourcePath, *framedFrom});

  // The entry the output would replace: a link there is replaced, not the file it points to.
  const std::optional<FileId> outputFile = FileOf(outputPath, false);
  // Two empty optionals compare equal, hence the test of outputFile first. This check precedes the
  // search of all sources, which may hold this source too.
  if (outputFile && (outputFile == sourceFile || outputFile == sourceEntry)) {
    return UserError(Message::ReplacesOwnSource, outputPath);
  }
  if (const std::string* other = SourceFileAt(outputFile)) {
    return UserError(Message::ReplacesOtherSource, {outputPath, *other});
  }
  if (const std::string* earlier = WrittenFrom(EntryOf(outputPath), outputFile)) {
    return UserError(Message::OutputWrittenInRun, {outputPath, sourcePath, *earlier});
  }
  return std::nullopt;
}

}  // namespace framara
