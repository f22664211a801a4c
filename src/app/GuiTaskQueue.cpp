#include "app/GuiTaskQueue.h"

#include <memory>
#include <optional>
#include <utility>

namespace framara::app {

GuiTaskQueue::GuiTaskQueue() {
  // Queued: the signal is raised on the run's thread, the tasks are done on the window's.
  connect(this, &GuiTaskQueue::TasksWaiting, this, &GuiTaskQueue::DoWaiting, Qt::QueuedConnection);
}

void GuiTaskQueue::Post(std::function<void()> task) {
  Hand({std::move(task), false});
}

void GuiTaskQueue::PostDialog(std::function<void()> dialog) {
  Hand({std::move(dialog), true});
}

// Every task raises the signal: while a dialog is open, its own event loop does the tasks
// handed over meanwhile.
void GuiTaskQueue::Hand(Task task) {
  {
    const std::lock_guard lock(mutex_);
    if (closed_) return;
    tasks_.push_back(std::move(task));
  }
  emit TasksWaiting();
}

int GuiTaskQueue::Ask(std::function<int()> question, int whenClosed) {
  auto answer = std::make_shared<std::optional<int>>();
  PostDialog([this, question = std::move(question), answer] {
    const int given = question();
    {
      const std::lock_guard lock(mutex_);
      *answer = given;
    }
    answered_.notify_all();
  });
  std::unique_lock lock(mutex_);
  answered_.wait(lock, [&] { return answer->has_value() || closed_; });
  return answer->value_or(whenClosed);
}

void GuiTaskQueue::Close() {
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    tasks_.clear();
  }
  dialogsWaiting_.clear();
  answered_.notify_all();
}

// Everything handed over so far is taken at once: a dialog's own event loop does only what
// is handed over while it is open, so nothing taken before may wait behind it.
void GuiTaskQueue::DoWaiting() {
  for (;;) {
    std::deque<Task> taken;
    {
      const std::lock_guard lock(mutex_);
      taken.swap(tasks_);
    }
    if (taken.empty()) return;
    for (Task& task : taken) {
      if (task.Dialog) {
        dialogsWaiting_.push_back(std::move(task.Do));
      } else {
        task.Do();
      }
    }
    OpenWaitingDialogs();
  }
}

// The dialog open, if one is, opens those behind it once it is closed.
void GuiTaskQueue::OpenWaitingDialogs() {
  if (dialogOpen_) return;
  while (!dialogsWaiting_.empty()) {
    const std::function<void()> dialog = std::move(dialogsWaiting_.front());
    dialogsWaiting_.pop_front();
    dialogOpen_ = true;
    dialog();
    dialogOpen_ = false;
  }
}

}  // namespace framara::app
