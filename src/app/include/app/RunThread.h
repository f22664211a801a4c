#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <stop_token>
#include <thread>

#include "app/GuiTaskQueue.h"
#include "app/WindowRunHost.h"
#include "common/UserError.h"

namespace framara::app {

// The window's runs, each on a thread of its own, so that the window stays responsive all
// through: the run's thread talks to the window's only through the task queue (progress,
// notices, the preview, and questions it waits on), and a cancel is a stop the run reads
// before it takes the next picture. Made, used and destroyed on the window's thread.
class RunThread {
 public:
  // The error that ended a run, none when none did (also when the user chose to stop at a
  // picture's error).
  using Ended = std::function<void(const std::optional<UserError>& error)>;

  explicit RunThread(RunWindows windows);
  // A run still going is stopped, its questions answered as closed, and waited for.
  ~RunThread();
  RunThread(const RunThread&) = delete;
  RunThread& operator=(const RunThread&) = delete;

  // Starts a run of `input`; `ended` is called on the window's thread once the run is over
  // and everything it had to show has been shown. One run at a time.
  void Start(RunInput input, RunMode mode, Ended ended);
  // The run stops before its next picture, once the pictures in hand are finished.
  void RequestStop();
  bool IsRunning() const { return running_; }

 private:
  void Execute(std::stop_token stop, const RunInput& input, RunMode mode);

  RunWindows windows_;
  GuiTaskQueue window_;
  Ended ended_;
  bool running_ = false;
  std::jthread thread_;
};

}  // namespace framara::app
