#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <system_error>

namespace framara {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens an existing regular file (or a link to one) for binary reading. The file is opened
// without blocking and checked before anything is read from it, so a FIFO, a device or a
// folder of that name is refused at once instead of holding the caller up. Gives no handle
// when the path names no regular file or the file cannot be opened.
FileHandle OpenRegularFile(const std::string& path);
// The same, and for no handle `reason` is why: the system's reason, or an empty code for a
// device or a FIFO.
FileHandle OpenRegularFile(const std::string& path, std::error_code& reason);

// As OpenRegularFile, but a path that gives no handle raises "Cannot open file %s" with the
// reason.
FileHandle OpenRegularFileOrThrow(const std::string& path);

// The content of a regular file, at most its first `maxBytes` bytes; nothing when
// OpenRegularFile gives no handle or the file cannot be read.
std::optional<std::string> ReadRegularFile(const std::string& path,
                                           std::size_t maxBytes = SIZE_MAX);
// The same, and for no content `reason` is why, as OpenRegularFile or the read gives it.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes,
                                           std::error_code& reason);
// As ReadRegularFile, but a file that gives no content raises "Cannot open file %s" with the
// system's reason.
std::string ReadRegularFileOrThrow(const std::string& path, std::size_t maxBytes = SIZE_MAX);

// A read-only, forward-only stream buffer over an open file, so that a reader written for
// std::istream can read a file opened with OpenRegularFile. The file stays the caller's.
class FileReadBuffer : public std::streambuf {
 public:
  explicit FileReadBuffer(std::FILE* file) : file_(file) {}

 protected:
  int_type underflow() override;

 private:
  std::FILE* file_;
  char buffer_[1 << 14];
};

}  // namespace framara
