#include "common/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace framara {

void OpenClosedStandardDescriptors() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is this one, since those below it are open by now.
    const int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    if (opened != descriptor) std::_Exit(1);
  }
}

std::optional<std::string> LostStandardOutput() {
  errno = 0;
  const bool flushFailed = std::fflush(stdout) != 0;
  const int reason = errno;
  if (!flushFailed && !std::ferror(stdout)) return std::nullopt;
  // An earlier failure left its mark on the stream but its errno is long gone.
  return flushFailed && reason != 0 ? std::strerror(reason) : "write error";
}

}  // namespace framara
