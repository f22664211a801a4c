#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/GuiTaskQueue.h"

namespace framara::app {
namespace {

// Lets the window's thread's events through until `done` holds; a hang fails the test.
template <class Condition>
void AwaitOnWindowThread(Condition done) {
  QDeadlineTimer hang(std::chrono::minutes(1));
  QTimer wake;
  wake.start(20);
  while (!done() && !hang.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  ASSERT_TRUE(done()) << "the tasks were not done";
}

// A notice open in its own event loop (as a message box is) while the run's thread goes on:
// the progress handed over meanwhile is done at once, the next box waits until the first is
// closed, and a question behind them is answered in its turn.
TEST(GuiTaskQueueTest, BoxesOpenOneAtATimeAndProgressGoesOnUnderThem) {
  GuiTaskQueue queue;
  std::vector<std::string> done;  // the window's thread's only
  std::atomic<bool> noticeOpen = false;
  std::atomic<bool> secondHandedOver = false;
  bool progressDone = false;  // the window's thread's only
  std::atomic<int> answer = -1;
  std::thread run([&] {
    queue.PostDialog([&] {
      done.push_back("notice opens");
      noticeOpen = true;
      // Closed once the progress was done under it and the second box handed over (or,
      // should the progress wait behind the box, after a while).
      QEventLoop box;
      QDeadlineTimer tooLong(std::chrono::seconds(20));
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, &box, [&] {
        if ((progressDone && secondHandedOver) || tooLong.hasExpired()) box.quit();
      });
      poll.start(5);
      box.exec();
      done.push_back("notice closes");
    });
    while (!noticeOpen) std::this_thread::yield();
    queue.Post([&] {
      done.push_back("progress");
      progressDone = true;
    });
    queue.PostDialog([&] { done.push_back("second notice"); });
    secondHandedOver = true;
    answer = queue.Ask(
        [&] {
          done.push_back("question");
          return 3;
        },
        -2);
  });
  AwaitOnWindowThread([&] { return answer != -1; });
  run.join();
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(done, (std::vector<std::string>{"notice opens", "progress", "notice closes",
                                            "second notice", "question"}));
}

// Closed while the run's thread waits for an answer (the window goes during a run): the
// question is answered as closed, and nothing handed over later is done.
TEST(GuiTaskQueueTest, ClosingAnswersAWaitingQuestionAndDropsWhatFollows) {
  GuiTaskQueue queue;
  std::atomic<int> answer = -1;
  int answerAfterClosing = -1;
  bool askedOrShown = false;  // the window's thread's only
  const auto question = [&] {
    askedOrShown = true;
    return 1;
  };
  std::thread run([&] {
    answer = queue.Ask(question, 7);
    queue.Post([&] { askedOrShown = true; });
    answerAfterClosing = queue.Ask(question, 8);
  });
  queue.Close();
  run.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(answer, 7);
  EXPECT_EQ(answerAfterClosing, 8);
  EXPECT_FALSE(askedOrShown);
}

}  // namespace
}  // namespace framara::app
