#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace framara {
namespace {

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A target that is a symbolic link is written through the link, not over it.
std::string ResolveLink(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& target, Message failure)
    : target_(ResolveLink(target)), failure_(failure) {
  struct stat existing {};
  mode_t mode = NewFileMode();
  if (stat(target_.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode) || access(target_.c_str(), W_OK) != 0 ||
        (existing.st_mode & S_IWUSR) == 0) {
      throw UserError(failure_, target);
    }
    mode = existing.st_mode & 07777;
  }
  std::string pattern = FolderOf(target_) + "/." + NameOf(target_) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int descriptor = mkstemp(name.data());
  if (descriptor < 0) throw UserError(failure_, target);
  temporary_ = name.data();
  if (fchmod(descriptor, mode) != 0 || !(stream_ = fdopen(descriptor, "wb"))) {
    close(descriptor);
    unlink(temporary_.c_str());
    throw UserError(failure_, target);
  }
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() {
  if (stream_) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    temporary_.clear();
  }
}

void AtomicFile::Commit() {
  bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
  written = std::fclose(stream_) == 0 && written;
  stream_ = nullptr;
  if (!written || rename(temporary_.c_str(), target_.c_str()) != 0) {
    Discard();
    throw UserError(failure_, target_);
  }
  temporary_.clear();
}

}  // namespace framara
