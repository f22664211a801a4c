#pragma once

#include <cstdio>
#include <string>

#include "common/UserError.h"

namespace framara {

// Writes a file that replaces another without ever leaving it half-written: the data goes to
// a temporary file in the target's folder, and Commit() renames it over the target. Until
// then the target stays exactly as it was; a writer destroyed without Commit() removes its
// temporary file. A replaced file keeps its permission bits, a new one gets the usual ones.
//
// A target that exists but may not be written (no write permission, or a read-only file,
// one whose owner-write bit is clear) is refused with `failure`, as a direct write would be.
class AtomicFile {
 public:
  AtomicFile(const std::string& target, Message failure);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  std::FILE* Stream() const { return stream_; }
  // Flushes, closes and renames the temporary file over the target; raises `failure` with
  // the target's path when any of that fails (the target is then unchanged).
  void Commit();

 private:
  void Discard();

  std::string target_;
  std::string temporary_;
  Message failure_;
  std::FILE* stream_ = nullptr;
};

}  // namespace framara
