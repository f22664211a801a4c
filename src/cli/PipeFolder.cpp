/*
 * Gives a process its own temporary folder, copies standard input into a file there, and can send
 * a finished file on to a stream. The folder's name carries the process id, which lets a later run
 * recognise and remove folders whose process has ended. The destructor removes only a folder that
 * the constructor really made. System failures on the main path become UserErrors, while failures
 * during removal are ignored.
 */
#include "cli/PipeFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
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

constexpr std::string_view kFolderStart = "framara-cli-";
// mkdtemp needs the six X at the very end and replaces them in place. CreatorOf relies on the
// length of this part as well.
constexpr std::string_view kRandomPart = "-XXXXXX";

std::string TemporaryRoot() {
  const char* root = std::getenv("TMPDIR");
  // An unset, empty or relative TMPDIR falls back to /tmp.
  return root && root[0] == '/' ? root : "/tmp";
}

// "Cannot create file PATH: REASON" with the reason errno gives.
UserError FileError(Message message, const std::string& path) {
  return UserError(message, path, LastSystemError());
}

// Writes all `size` bytes; false, errno set, when the file takes no more.
bool WriteAll(int file, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t step = write(file, bytes, size);
    // A signal that interrupts the call before any byte is written is no failure, so the same
    // bytes are tried again. A short write just moves the start forward.
    if (step < 0 && errno == EINTR) continue;
    if (step < 0) return false;
    bytes += step;
    size -= static_cast<std::size_t>(step);
  }
  return true;
}

// The process whose pipe folder `name` is; 0 for any other name.
pid_t CreatorOf(std::string_view name) {
  if (!name.starts_with(kFolderStart)) return 0;
  name.remove_prefix(kFolderStart.size());
  pid_t creator = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), creator);
  const std::string_view rest(end, static_cast<std::size_t>(name.data() + name.size() - end));
  // "framara-cli-123-AbCdEf" gives 123 and the rest "-AbCdEf", seven characters as in kRandomPart.
  // The size is checked first, so rest[0] is never read from an empty rest.
  const bool named = error == std::errc{} && rest.size() == kRandomPart.size() && rest[0] == '-';
  // from_chars also accepts a minus sign, and kill treats zero and negative numbers as process
  // groups, so only positive ids pass.
  return named && creator > 0 ? creator : 0;
}

// Removes from `root` the pipe folders that processes now gone left behind (a process killed
// outright, or ended by a signal, removes none): only folders of this user named as a pipe
// folder is, never a link.
void RemoveLeftBehind(const std::string& root) {
  std::error_code error;
  for (std::filesystem::directory_iterator entries(root, error);
       !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const pid_t creator = CreatorOf(entries->path().filename().string());
    struct stat info {};
    // Signal 0 only tests whether the process exists. ESRCH alone proves it gone; a refusal for
    // lack of permission means it is alive. errno is read directly after kill, before another call
    // can change it.
    if (creator == 0 || lstat(entries->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != getuid() || kill(creator, 0) == 0 || errno != ESRCH) {
      continue;
    }
    // A separate error code keeps a failed removal from ending the loop, which stops on `error`.
    std::error_code ignored;
    std::filesystem::remove_all(entries->path(), ignored);
  }
}

}  // namespace

PipeFolder::PipeFolder(bool make) {
  const std::string root = TemporaryRoot();
  std::string pattern =
      root + "/" + std::string(kFolderStart) + std::to_string(getpid()) + std::string(kRandomPart);
  if (!make) {
    // The path then still ends in the X pattern and names no folder made here; made_ is not set,
    // so the destructor leaves the disk alone.
    path_ = pattern;
    return;
  }
  RemoveLeftBehind(root);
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
  // O_EXCL refuses a file or link already at this path, and mode 0600 gives only the user access.
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (file < 0) throw FileError(Message::CannotCreateFile, path);
  std::vector<char> buffer(1 << 16);
  // The error is kept rather than thrown at once so that the file is closed first. Its reason is
  // taken from errno before close can overwrite it.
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
  // close can report a write that failed late, but an earlier failure takes precedence.
  if (close(file) != 0 && !failure) failure = FileError(Message::CannotCreateFile, path);
  if (failure) throw *failure;
}

void CopyFileTo(const std::string& path, std::ostream& out) {
  // The whole file is read before any output, so an unreadable file throws with nothing sent to
  // `out`.
  const std::optional<std::string> bytes = ReadRegularFile(path);
  if (!bytes) throw FileError(Message::CannotOpenFile, path);
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  out.flush();
}

}  // namespace framara::cli
