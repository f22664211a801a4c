#pragma once

#include <QElapsedTimer>
#include <stop_token>
#include <string>
#include <vector>

#include "app/ProgressWindow.h"
#include "pipeline/RunConversion.h"
#include "pipeline/RunHosts.h"

namespace framara::app {

class Dialogs;
class GuiTaskQueue;
class LivePreview;

// What the window hands a run at its start, read on the window's thread: the file list and
// its selected row as they are then, and the run's options (the option controls, the settings
// file's CONFIG section, the date and the workers). The run reads nothing else of the window.
struct RunInput {
  RunSources Sources;
  RunOptions Options;
};

// Where a run of the window shows itself; each is used on the window's thread only.
struct RunWindows {
  ProgressWindow& Progress;
  Dialogs& Seam;  // every box, and the sound
  LivePreview& Preview;
};

// The run's view of the window, used on the run's thread: it hands progress, notices and the
// preview to the window's thread through the queue, its questions too, waiting for their
// answers. One host serves one run: it keeps the overwrite
// answers given for all files and what became of each picture, for the summary at the end.
class WindowRunHost final : public RunReport, public RunQuestions, public RunDisplay {
 public:
  WindowRunHost(const RunInput& input, GuiTaskQueue& window, RunWindows windows,
                std::stop_token stop);

  void ShowMessage(const std::string& text, const std::string& caption) override;
  void ProgressStart(int rowCount) override;
  void ProgressShow(const std::string& fileName, const std::string& counter) override;
  void ProgressAdvance() override;
  void ProgressFinish() override;
  // Asks with 덮어쓰기 / 모두 덮어쓰기 / 건너뛰기 / 모두 건너뛰기 / 취소; an answer for all
  // files answers the later questions of the run without asking.
  bool AskOverwrite(const std::string& text, const std::string& caption) override;
  // The preview stays open beside the main window and follows its options.
  void ShowLivePreview(std::unique_ptr<PreviewSource> preview, TPixelBuffer canvas) override;
  void PlayCompletionSound() override;
  // Asks whether to pass over the failed picture (true) or to stop the run. Once a stop is
  // requested, the pictures still in hand are passed over without a question.
  bool ContinueAfterError(const std::string& sourcePath, const UserError& error) override;
  void PictureWritten(const std::string& outputPath) override;
  void PictureSkipped(const std::string& outputPath) override;

  // The end of a run in run mode, also one that ended early (an error, a cancel, a stop):
  // the progress window shows `line` and what was done and not done, and can be closed. Once
  // per run.
  void FinishProgress(const QString& line);
  // The run's hosts: all three are the window.
  RunHosts Hosts() { return {*this, this, this}; }
  // True once the user chose to stop the run at a picture's error.
  bool StoppedAtError() const { return stoppedAtError_; }

 private:
  enum class StandingAnswer { None, OverwriteAll, SkipAll };

  const RunInput& input_;
  GuiTaskQueue& window_;
  RunWindows windows_;
  std::stop_token stop_;
  StandingAnswer overwriteAnswer_ = StandingAnswer::None;
  bool stoppedAtError_ = false;
  int rowCount_ = 0;
  bool progressOpen_ = false;
  QElapsedTimer clock_;
  RunSummary summary_;
};

}  // namespace framara::app
