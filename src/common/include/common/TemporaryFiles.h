#pragma once

#include <string>

namespace framara {

// The temporary files that are being written, kept where a signal handler can reach them: a
// table of paths, claimed and released without locks, that grows by chunks which are never
// freed, so that the handler reads it without taking memory or a lock.
//
// A temporary file is named ".framara-<process id>-<6 random letters or digits>.tmp" in the
// folder of the file it will become: short whatever that file's name, so that every name the
// file system takes can be written, and telling which process created it, so that a later run
// can remove what a process that is gone (killed, or crashed) left behind.
class TemporaryFiles {
 public:
  // Creates a new file in `folder` under a fresh temporary name (opened for reading and
  // writing, with `flags` besides) and records it, so that a signal ending the program removes
  // it: the ending signals wait meanwhile, in this thread, and a handler running on another
  // thread waits for the file to be recorded before it removes the files. A thread that starts
  // once the handler is at work creates nothing and waits for the process to end. Gives the
  // descriptor, or -1 (errno set); `path` gets the file's path and `slot` the slot to release
  // once the file is gone or renamed.
  static int CreateRecorded(const std::string& folder, int flags, std::string& path, int& slot);
  static void Release(int slot);
  // While a signal is ending the program, waits for the end: a file that failed because the
  // handler removed it is no failure to report. Returns at once otherwise.
  static void AwaitEndIfEnding();

  // Removes from `folder` the temporary files of processes that no longer exist: only regular
  // files of this user under exactly the temporary pattern, never a link, a folder or any
  // other name.
  static void RemoveOrphans(const std::string& folder);
};

// On every signal whose default action ends the process and that comes from outside it or
// from a limit it reached (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGXFSZ,
// the real-time signals, ...): removes the temporary files being written, then ends the
// process by the same signal's default action, so that its parent sees the usual status (128
// + the signal in a shell). A signal ignored when this is called stays ignored, as `nohup`
// wants, and one that already has a handler keeps it. Faults of the program's own (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS) keep their default action: a process in
// that state is not to be trusted with more work, and the sanitizers and debuggers take them.
void RemoveTemporaryFilesOnSignals();

}  // namespace framara
