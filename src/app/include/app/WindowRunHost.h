#pragma once

#include <string>

#include "pipeline/RunHost.h"

namespace framara::app {

class Dialogs;
class MainWindow;
class ProgressWindow;

// Raised out of a run when the main window was closed during it: the program is ending, so
// the run neither goes on with the next picture nor asks anything more.
struct RunAbandoned {};

// The run's view of the window: the main window's file list and controls, the progress
// window, the settings file's CONFIG section, and the dialogs for its questions, notices and
// the preview.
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
  void ProgressStart(int rowCount) override;
  void ProgressShow(const std::string& fileName, const std::string& counter) override;
  void ProgressAdvance() override;
  void ProgressFinish() override;
  void ProcessEvents() override;
  bool AskOverwrite(const std::string& text, const std::string& caption) override;
  void ShowPreview(const TPixelBuffer& canvas) override;
  void PlayCompletionSound() override;

 private:
  MainWindow& mainWindow_;
  ProgressWindow& progress_;
  Dialogs& dialogs_;
  std::string settingsPath_;
};

}  // namespace framara::app
