#include "cli/PipeFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "common/RegularFile.h"
#include "common/UserError.h"

namespace framara::cli {
namespace {

std::string TemporaryRoot() {
  const char* root = std::getenv("TMPDIR");
  return root && root[0] == '/' ? root : "/tmp";
}

// "Cannot create file PATH: REASON" with the reason errno gives.
UserError FileError(Message message, const std::string& path) {
  return UserError(message, path + ": " + std::strerror(errno));
}

// Writes all `size` bytes; false, errno set, when the file takes no more.
bool WriteAll(int file, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t step = write(file, bytes, size);
    if (step < 0 && errno == EINTR) continue;
    if (step < 0) return false;
    bytes += step;
    size -= static_cast<std::size_t>(step);
  }
  return true;
}

}  // namespace

PipeFolder::PipeFolder(bool make) {
  std::string pattern = TemporaryRoot() + "/framara-cli-" + std::to_string(getpid()) + "-XXXXXX";
  if (!make) {
    path_ = pattern;
    return;
  }
  if (!mkdtemp(pattern.data())) throw FileError(Message::CannotCreateDirectory, pattern);
  path_ = pattern;
  made_ = true;
}

PipeFolder::~PipeFolder() {
  if (!made_) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void PipeFolder::CopyStandardInput() const {
  const std::string path = InputPath();
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (file < 0) throw FileError(Message::CannotCreateFile, path);
  std::vector<char> buffer(1 << 16);
  std::optional<UserError> failure;
  for (;;) {
    const ssize_t read = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) {
      failure = FileError(Message::CannotOpenFile, "standard input");
    } else if (read > 0 && !WriteAll(file, buffer.data(), static_cast<std::size_t>(read))) {
      failure = FileError(Message::CannotCreateFile, path);
    }
    if (read <= 0 || failure) break;
  }
  if (close(file) != 0 && !failure) failure = FileError(Message::CannotCreateFile, path);
  if (failure) throw *failure;
}

void CopyFileTo(const std::string& path, std::ostream& out) {
  const std::optional<std::string> bytes = ReadRegularFile(path);
  if (!bytes) throw FileError(Message::CannotOpenFile, path);
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  out.flush();
}

}  // namespace framara::cli
