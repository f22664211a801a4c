#pragma once

#include <QElapsedTimer>
#include <string>

#include "app/ProgressWindow.h"
#include "pipeline/RunHost.h"

namespace framara::app {

class Dialogs;
class MainWindow;

// Raised out of a run that ends before its list does, by the user's word: the main window
// was closed (the program is ending), the run was cancelled in the progress window, or it was
// stopped at a picture's error. The picture in hand is finished or dropped whole first.
struct RunInterrupted {
  enum class Reason { WindowClosed, Cancelled, StoppedAtError };
  Reason Why;
};

// The run's view of the window: the main window's file list and controls, the progress
// window, the settings file's CONFIG section, and the dialogs for its questions, notices and
// the preview. One host serves one run: it keeps the overwrite answers given for all files
// and what became of each picture, for the summary at the end.
class WindowRunHost : public RunHost {
 public:
  WindowRunHost(MainWindow& mainWindow, ProgressWindow& progress, Dialogs& dialogs,
                std::string settingsPath);

  void ShowMessage(const std::string& text, const std::string& caption) override;
  int RowCount() const override;
  std::optional<std::string> RowPath(int row) const override;
  int SelectedRow() const override;
  ControlValues ReadControls() const override;
  AdvancedOptions ReadAdvancedOptions() override;
  RunDate Today() const override;
  // All cores: the window stays responsive, its events processed while the workers frame.
  int PictureWorkers() const override;
  void ProgressStart(int rowCount) override;
  void ProgressShow(const std::string& fileName, const std::string& counter) override;
  void ProgressAdvance() override;
  void ProgressFinish() override;
  // Raises RunInterrupted when the main window was closed or the run cancelled meanwhile.
  void ProcessEvents() override;
  // Asks with 덮어쓰기 / 모두 덮어쓰기 / 건너뛰기 / 모두 건너뛰기 / 취소; an answer for all
  // files answers the later questions of the run without asking.
  bool AskOverwrite(const std::string& text, const std::string& caption) override;
  // The preview stays open beside the main window and follows its options.
  void ShowLivePreview(std::unique_ptr<PreviewSource> preview, TPixelBuffer canvas) override;
  void PlayCompletionSound() override;
  // Asks whether to pass over the failed picture (true) or to stop the run, which raises
  // RunInterrupted.
  bool ContinueAfterError(const std::string& sourcePath, const std::string& text) override;
  void PictureWritten(const std::string& outputPath) override;
  void PictureSkipped(const std::string& outputPath) override;

  // The end of a run in run mode, also one that ended early (an error, a cancel, a stop):
  // the progress window shows `line` and what was done, and can be closed. Once per run.
  void FinishProgress(const QString& line);

 private:
  enum class StandingAnswer { None, OverwriteAll, SkipAll };

  MainWindow& mainWindow_;
  ProgressWindow& progress_;
  Dialogs& dialogs_;
  std::string settingsPath_;
  StandingAnswer overwriteAnswer_ = StandingAnswer::None;
  bool progressOpen_ = false;
  QElapsedTimer clock_;
  RunSummary summary_;
};

}  // namespace framara::app
