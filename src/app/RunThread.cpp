#include "app/RunThread.h"

#include <exception>
#include <new>
#include <utility>

#include "app/Dialogs.h"
#include "pipeline/RunConversion.h"

namespace framara::app {
namespace {

const QString kCancelledLine = "변환 취소";
const QString kStoppedLine = "변환 중지";

}  // namespace

RunThread::RunThread(RunWindows windows) : windows_(windows) {}

RunThread::~RunThread() {
  if (!thread_.joinable()) return;
  thread_.request_stop();
  window_.Close();
  thread_.join();
}

void RunThread::Start(RunInput input, RunMode mode, Ended ended) {
  ended_ = std::move(ended);
  running_ = true;
  thread_ = std::jthread([this, input = std::move(input), mode](std::stop_token stop) {
    Execute(std::move(stop), input, mode);
  });
}

void RunThread::RequestStop() {
  thread_.request_stop();
}

// On the run's thread. The run's end is a dialog, so that it comes after every box the run
// opened; by then the thread has nothing left to do but return.
void RunThread::Execute(std::stop_token stop, const RunInput& input, RunMode mode) {
  std::optional<UserError> error;
  {
    WindowRunHost host(input, window_, windows_, stop);
    QString line = kStoppedLine;
    try {
      if (RunConversion(input.Sources, input.Options, host.Hosts(), mode, stop) == RunEnd::Stopped)
        line = kCancelledLine;
    } catch (const std::bad_alloc&) {
      error.emplace(Message::OutOfMemory, std::string_view{});
    } catch (const UserError& failure) {
      if (!host.StoppedAtError()) error = failure;
    } catch (const std::exception& failure) {
      if (!host.StoppedAtError()) error.emplace(Message::OtherError, failure.what());
    }
    host.FinishProgress(line);
  }
  window_.PostDialog([this, error] {
    thread_.join();
    running_ = false;
    ended_(error);
  });
}

}  // namespace framara::app
