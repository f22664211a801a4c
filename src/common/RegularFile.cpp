#include "common/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "common/UserError.h"

namespace framara {
namespace {

// Why the open file is no regular one, as opening it to read as a file would be refused: a
// folder with the system's own reason, a device or a FIFO with none; nothing for a regular file.
std::optional<std::error_code> NotRegularReason(int descriptor) {
  struct stat info {};
  if (fstat(descriptor, &info) != 0) return LastSystemError();
  if (S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (!S_ISREG(info.st_mode)) return std::error_code{};
  return std::nullopt;
}

// Reads from a regular file never wait long; the flag is cleared all the same, so that the
// stream behaves exactly as one opened the usual way.
bool ClearNonBlocking(int descriptor) {
  const int flags = fcntl(descriptor, F_GETFL);
  return flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

constexpr std::size_t kReadBufferBytes = 256 * 1024;

}  // namespace

FileHandle OpenRegularFile(const std::string& path, std::error_code& reason) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer; O_NOCTTY keeps a terminal named
  // here from becoming the process's own.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    reason = LastSystemError();
    return nullptr;
  }
  std::FILE* stream = nullptr;
  if (const auto notRegular = NotRegularReason(descriptor)) {
    reason = *notRegular;
  } else if (!ClearNonBlocking(descriptor) || !(stream = fdopen(descriptor, "rb"))) {
    reason = LastSystemError();
  }
  if (!stream) {
    close(descriptor);
    return nullptr;
  }
  // Pictures are read through in large steps: the decoders ask for a few KiB at a time, which
  // would otherwise cost a system call each.
  setvbuf(stream, nullptr, _IOFBF, kReadBufferBytes);
  return FileHandle(stream);
}

FileHandle OpenRegularFile(const std::string& path) {
  std::error_code ignored;
  return OpenRegularFile(path, ignored);
}

FileHandle OpenRegularFileOrThrow(const std::string& path) {
  std::error_code reason;
  FileHandle file = OpenRegularFile(path, reason);
  if (!file) throw UserError(Message::CannotOpenFile, path, reason);
  return file;
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes,
                                           std::error_code& reason) {
  const FileHandle file = OpenRegularFile(path, reason);
  if (!file) return std::nullopt;
  std::string content;
  char block[1 << 16];
  while (content.size() < maxBytes) {
    const std::size_t wanted = std::min(sizeof block, maxBytes - content.size());
    const std::size_t count = std::fread(block, 1, wanted, file.get());
    if (count == 0) break;
    content.append(block, count);
  }
  if (!std::ferror(file.get())) return content;
  reason = LastSystemError();
  return std::nullopt;
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  std::error_code ignored;
  return ReadRegularFile(path, maxBytes, ignored);
}

std::string ReadRegularFileOrThrow(const std::string& path, std::size_t maxBytes) {
  std::error_code reason;
  std::optional<std::string> content = ReadRegularFile(path, maxBytes, reason);
  if (!content) throw UserError(Message::CannotOpenFile, path, reason);
  return std::move(*content);
}

FileReadBuffer::int_type FileReadBuffer::underflow() {
  const std::size_t count = std::fread(buffer_, 1, sizeof buffer_, file_);
  if (count == 0) return traits_type::eof();
  setg(buffer_, buffer_, buffer_ + count);
  return traits_type::to_int_type(buffer_[0]);
}

}  // namespace framara
