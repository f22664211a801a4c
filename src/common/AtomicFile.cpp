#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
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

// Why a target that exists may not be written, with the reason a direct write would give; no
// code when it may be. A device or a FIFO, which a direct write would take, is refused with
// no reason of the system's.
std::optional<std::error_code> WriteRefusal(const std::string& target,
                                            const struct stat& existing) {
  if (S_ISDIR(existing.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (!S_ISREG(existing.st_mode)) return std::error_code{};
  if (access(target.c_str(), W_OK) != 0) return LastSystemError();
  // Root passes the check above for every file; one whose owner-write bit is clear is
  // read-only all the same.
  if ((existing.st_mode & S_IWUSR) == 0) return std::make_error_code(std::errc::permission_denied);
  return std::nullopt;
}

// The permission bits the written file gets: those of the regular file it replaces, the usual
// ones in place of nothing or of a symbolic link. The target is looked at, never followed. A
// target that may not be written raises `failure`.
mode_t ModeToWrite(const std::string& target, Message failure) {
  struct stat existing {};
  if (lstat(target.c_str(), &existing) != 0 || S_ISLNK(existing.st_mode)) return NewFileMode();
  if (const auto refusal = WriteRefusal(target, existing)) {
    throw UserError(failure, target, *refusal);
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

// The temporary file's descriptor behind the stream, and the first error a write into it met:
// the stream itself only flags a failure, and a flush after it finds nothing left to write.
struct AtomicFile::Sink {
  int Descriptor = -1;
  int FirstError = 0;

  static ssize_t Write(void* cookie, const char* bytes, std::size_t size) {
    Sink& sink = *static_cast<Sink*>(cookie);
    std::size_t written = 0;
    while (written < size) {
      const ssize_t step = write(sink.Descriptor, bytes + written, size - written);
      if (step < 0 && errno == EINTR) continue;
      if (step <= 0) {
        if (sink.FirstError == 0) sink.FirstError = step < 0 ? errno : EIO;
        break;
      }
      written += static_cast<std::size_t>(step);
    }
    return static_cast<ssize_t>(written);
  }
  static int Close(void* cookie) { return close(static_cast<Sink*>(cookie)->Descriptor); }

  std::error_code WriteFailure() const {
    return {FirstError != 0 ? FirstError : EIO, std::generic_category()};
  }
};

AtomicFile::AtomicFile(const std::string& target, Message failure)
    : target_(target), failure_(failure) {
  const mode_t mode = ModeToWrite(target_, failure_);
  // A random name, created only where nothing of that name exists, not even a link (the
  // library draws a new name while one is taken).
  const int descriptor = TemporaryFiles::CreateRecorded(FolderOf(target_), O_CLOEXEC | O_NOFOLLOW,
                                                        temporary_, cleanupSlot_);
  if (descriptor < 0) Fail(LastSystemError());
  sink_ = std::make_unique<Sink>(Sink{descriptor});
  static constexpr cookie_io_functions_t kSinkFunctions{nullptr, &Sink::Write, nullptr,
                                                        &Sink::Close};
  if (fchmod(descriptor, mode) != 0 ||
      !(stream_ = fopencookie(sink_.get(), "wb", kSinkFunctions))) {
    const std::error_code reason = LastSystemError();
    close(descriptor);
    Fail(reason);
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
      sink_(std::move(other.sink_)),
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

void AtomicFile::Fail(std::error_code reason) {
  Discard();
  throw UserError(failure_, target_, reason);
}

// A write that failed before (into a full disk, say) is told with the reason it met then.
void AtomicFile::Flush() {
  if (!stream_) return;
  std::error_code reason;
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) {
    reason = sink_->WriteFailure();
  } else if (fsync(sink_->Descriptor) != 0) {
    reason = LastSystemError();
  }
  if (std::fclose(stream_) != 0 && !reason) reason = LastSystemError();
  stream_ = nullptr;
  if (reason) Fail(reason);
}

void AtomicFile::Commit() {
  // The data reaches the disk before the new name does, so that a crash leaves the old file
  // or the whole new one, never an empty one.
  Flush();
  // The rename replaces the target's folder entry, a symbolic link as much as a file.
  if (temporary_.empty() || rename(temporary_.c_str(), target_.c_str()) != 0) {
    const std::error_code reason =
        temporary_.empty() ? std::make_error_code(std::errc::io_error) : LastSystemError();
    TemporaryFiles::AwaitEndIfEnding();
    Fail(reason);
  }
  temporary_.clear();
  TemporaryFiles::Release(cleanupSlot_);
  cleanupSlot_ = -1;
  SyncFolder(FolderOf(target_));
}

}  // namespace framara
