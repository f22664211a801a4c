#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace framara::app {

// The way from a run's thread to the window's thread: tasks handed over from the run's thread
// and done on the window's, in the order given, and questions the run's thread waits on until
// the window has answered them. What a task carries passes this queue's mutex, so the run's
// thread never touches a widget and the window never sees the run's data half written.
//
// A dialog (a modal box: a notice, a question, the run's end) waits until the dialog before it
// is closed, so the boxes of a run open one at a time, in order; the other tasks (progress,
// the preview, the sound) are done in their order as soon as they arrive, without waiting for
// the boxes before them, so the progress keeps moving under a notice.
class GuiTaskQueue : public QObject {
  Q_OBJECT

 public:
  GuiTaskQueue();

  // From any thread: `task` is done on the window's thread soon.
  void Post(std::function<void()> task);
  void PostDialog(std::function<void()> dialog);
  // From a thread other than the window's: `question` is asked as a dialog, and its answer
  // returned once it is given; `whenClosed` when the queue is closed first.
  int Ask(std::function<int()> question, int whenClosed);
  // On the window's thread: what is waiting is dropped and nothing more is done; a question
  // waiting for its answer gets its `whenClosed`.
  void Close();

 signals:
  // A task was handed over: the window's thread does the tasks waiting.
  void TasksWaiting();

 private:
  struct Task {
    std::function<void()> Do;
    bool Dialog = false;
  };

  void Hand(Task task);
  void DoWaiting();
  void OpenWaitingDialogs();

  std::mutex mutex_;
  std::condition_variable answered_;
  std::deque<Task> tasks_;
  bool closed_ = false;
  // The window's thread's own: the dialogs behind the one open, and whether one is open.
  std::deque<std::function<void()>> dialogsWaiting_;
  bool dialogOpen_ = false;
};

}  // namespace framara::app
