#pragma once

namespace framara {

// The temporary files that are being written, kept where a signal handler can reach them: a
// fixed table of paths, claimed and released without locks, so that the handler reads it
// without taking memory or a lock.
class TemporaryFiles {
 public:
  // Records `path` (a copy) and gives the slot to release, or -1 when every slot is taken
  // (the file is then simply not removed on a signal).
  static int Register(const char* path);
  static void Release(int slot);
  // Removes every recorded file. Safe inside a signal handler.
  static void RemoveAll();
};

// On SIGINT, SIGTERM and SIGHUP: removes the temporary files being written, then ends the
// process by the same signal, so that its parent sees the usual status (128 + the signal in a
// shell).
void RemoveTemporaryFilesOnSignals();

}  // namespace framara
