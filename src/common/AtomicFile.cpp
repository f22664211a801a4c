#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include "common/TemporaryFiles.h"

namespace framara {
namespace {

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The process's file creation mask, as the kernel reports it. Setting the mask to read it
// would change it for a moment for every thread, and a file another thread writes meanwhile
// would get the wrong bits; only where the report is missing is it read that way, once.
mode_t ReadCreationMask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("Umask:"))
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

mode_t NewFileMode() {
  static const mode_t mask = ReadCreationMask();
  return 0666 & ~mask;
}

// The permission bits the written file gets: those of the regular file it replaces, the usual
// ones in place of nothing or of a symbolic link. The target is looked at, never followed. A
// target that may not be written raises `failure`.
mode_t ModeToWrite(const std::string& target, Message failure) {
  struct stat existing {};
  if (lstat(target.c_str(), &existing) != 0 || S_ISLNK(existing.st_mode)) return NewFileMode();
  if (!S_ISREG(existing.st_mode) || access(target.c_str(), W_OK) != 0 ||
      (existing.st_mode & S_IWUSR) == 0) {
    throw UserError(failure, target);
  }
  return existing.st_mode & 07777;
}

// Makes the rename itself last through a crash. The new file is in place whatever this gives,
// so a folder that cannot be flushed (some file systems refuse to) does not fail the write.
void SyncFolder(const std::string& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

}  // namespace

AtomicFile::AtomicFile(const std::string& target, Message failure)
    : target_(target), failure_(failure) {
  const mode_t mode = ModeToWrite(target_, failure_);
  // A random name, created only where nothing of that name exists, not even a link (the
  // library draws a new name while one is taken).
  const int descriptor = TemporaryFiles::CreateRecorded(FolderOf(target_), O_CLOEXEC | O_NOFOLLOW,
                                                        temporary_, cleanupSlot_);
  if (descriptor < 0) throw UserError(failure_, target_);
  if (fchmod(descriptor, mode) != 0 || !(stream_ = fdopen(descriptor, "wb"))) {
    close(descriptor);
    Discard();
    throw UserError(failure_, target_);
  }
}

AtomicFile::~AtomicFile() {
  Discard();
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      cleanupSlot_(std::exchange(other.cleanupSlot_, -1)),
      failure_(other.failure_),
      stream_(std::exchange(other.stream_, nullptr)) {}

void AtomicFile::Discard() {
  if (stream_) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    temporary_.clear();
  }
  TemporaryFiles::Release(cleanupSlot_);
  cleanupSlot_ = -1;
}

void AtomicFile::Flush() {
  if (!stream_) return;
  bool written = std::fflush(stream_) == 0 && !std::ferror(stream_) && fsync(fileno(stream_)) == 0;
  written = std::fclose(stream_) == 0 && written;
  stream_ = nullptr;
  if (!written) {
    Discard();
    throw UserError(failure_, target_);
  }
}

void AtomicFile::Commit() {
  // The data reaches the disk before the new name does, so that a crash leaves the old file
  // or the whole new one, never an empty one.
  Flush();
  // The rename replaces the target's folder entry, a symbolic link as much as a file.
  if (temporary_.empty() || rename(temporary_.c_str(), target_.c_str()) != 0) {
    TemporaryFiles::AwaitEndIfEnding();
    Discard();
    throw UserError(failure_, target_);
  }
  temporary_.clear();
  TemporaryFiles::Release(cleanupSlot_);
  cleanupSlot_ = -1;
  SyncFolder(FolderOf(target_));
}

}  // namespace framara
