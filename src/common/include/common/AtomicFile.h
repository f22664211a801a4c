#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "common/UserError.h"

namespace framara {

// Writes a file that replaces another without ever leaving it half-written: the data goes to
// a temporary file created anew in the target's folder (under a short name of its own, see
// TemporaryFiles), and Commit() flushes it to the disk and renames it over the target. Until
// then the target stays exactly as it was; a writer destroyed without Commit() removes its
// temporary file. A replaced file keeps its permission bits, a new one gets the usual ones.
//
// A signal that ends the program removes the temporary file too (RemoveTemporaryFilesOnSignals).
//
// The last component of the target is never followed: a symbolic link there is replaced, as a
// link, by the new file, and the file it pointed to is left untouched. A link counts as no
// file at all, so it passes on no permission bits and makes no read-only target.
//
// A target that exists but may not be written (not a regular file, no write permission, or a
// read-only file, one whose owner-write bit is clear) is refused with `failure`, as a direct
// write would be.
//
// Every failure is a UserError of the kind `failure` with the target's path and the system's
// reason: that of the call that failed, for a write the first one the file's data met (a full
// disk, a file size limit), though the stream only tells of it at the flush.
//
// A writer may be moved, so that a file written on one thread is put in place on another:
// Flush() there, Commit() here.
class AtomicFile {
 public:
  AtomicFile(const std::string& target, Message failure);
  ~AtomicFile();
  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&&) = delete;

  std::FILE* Stream() const { return stream_; }
  // Flushes the temporary file to the disk and closes it; raises `failure` with the target's
  // path when it cannot be written, and the writer then holds nothing.
  void Flush();
  // Flushes the temporary file (unless Flush() did), renames it over the target, then
  // flushes the folder; raises `failure` with the target's path when the file cannot be
  // written or renamed (the target is then unchanged).
  void Commit();

 private:
  struct Sink;

  void Discard();
  // Discards the temporary file and raises `failure` with the target and the reason.
  [[noreturn]] void Fail(std::error_code reason);

  std::string target_;
  std::string temporary_;
  int cleanupSlot_ = -1;  // where a signal handler finds the temporary file
  Message failure_;
  std::unique_ptr<Sink> sink_;
  std::FILE* stream_ = nullptr;
};

}  // namespace framara
