#include "common/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "common/UserError.h"

namespace framara {
namespace {

bool IsRegularFile(int descriptor) {
  struct stat info {};
  return fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
}

// Reads from a regular file never wait long; the flag is cleared all the same, so that the
// stream behaves exactly as one opened the usual way.
bool ClearNonBlocking(int descriptor) {
  const int flags = fcntl(descriptor, F_GETFL);
  return flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

FileHandle OpenRegularFile(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer; O_NOCTTY keeps a terminal named
  // here from becoming the process's own.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  std::FILE* stream = nullptr;
  if (IsRegularFile(descriptor) && ClearNonBlocking(descriptor)) {
    stream = fdopen(descriptor, "rb");
  }
  if (!stream) close(descriptor);
  return FileHandle(stream);
}

FileHandle OpenRegularFileOrThrow(const std::string& path) {
  FileHandle file = OpenRegularFile(path);
  if (!file) throw UserError(Message::CannotOpenFile, path);
  return file;
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  const FileHandle file = OpenRegularFile(path);
  if (!file) return std::nullopt;
  std::string content;
  char block[1 << 16];
  while (content.size() < maxBytes) {
    const std::size_t wanted = std::min(sizeof block, maxBytes - content.size());
    const std::size_t count = std::fread(block, 1, wanted, file.get());
    if (count == 0) break;
    content.append(block, count);
  }
  if (std::ferror(file.get())) return std::nullopt;
  return content;
}

FileReadBuffer::int_type FileReadBuffer::underflow() {
  const std::size_t count = std::fread(buffer_, 1, sizeof buffer_, file_);
  if (count == 0) return traits_type::eof();
  setg(buffer_, buffer_, buffer_ + count);
  return traits_type::to_int_type(buffer_[0]);
}

}  // namespace framara
