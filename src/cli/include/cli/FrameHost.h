#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Terminal.h"
#include "pipeline/RunHost.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace framara::cli {

// The outcome of a batch, for the summary and the exit status.
struct BatchCount {
  int Written = 0;
  int Skipped = 0;
  int Failed = 0;
  int Warned = 0;               // written, but the decoder warned of their data
  bool PageNotWritten = false;  // the HTML page was asked for and could not be written
  bool PageSkipped = false;     // an earlier page was there and was not to be replaced
};

// The run host of `framara-cli frame`: a fixed file list and fixed control values, the
// advanced options read from the settings file when the run asks, notices and errors on
// standard error, a progress line while standard error is a terminal, and the overwrite
// question asked there only when someone can answer it. The controls are those the window
// shows after loading `loaded` at its start-up; `jobs` pictures are framed at once.
class FrameHost final : public RunHost {
 public:
  FrameHost(std::vector<std::string> rows, const settings::MainSettings& loaded,
            const std::string& outputDirectory, const settings::IniFile& settings, bool overwrite,
            int jobs, std::ostream& err, Terminal& terminal);

  const BatchCount& Count() const { return count_; }
  // Ends a progress line still showing, so that the next line starts clean.
  void EndProgressLine();

  int RowCount() const override;
  std::optional<std::string> RowPath(int row) const override;
  int SelectedRow() const override;
  ControlValues ReadControls() const override;
  AdvancedOptions ReadAdvancedOptions() override;
  RunDate Today() const override;
  int PictureWorkers() const override;
  void ProgressStart(int rowCount) override;
  void ProgressShow(const std::string& fileName, const std::string& counter) override;
  void ProgressAdvance() override;
  void ProgressFinish() override;
  void ShowMessage(const std::string& text, const std::string& caption) override;
  bool AskOverwrite(const std::string& text, const std::string& caption) override;
  void ShowLivePreview(std::unique_ptr<PreviewSource> preview, TPixelBuffer canvas) override;
  void PlayCompletionSound() override;
  bool ContinueAfterError(const std::string& sourcePath, const std::string& text) override;
  void PictureWritten(const std::string& outputPath) override;
  void PictureSkipped(const std::string& outputPath) override;
  void PictureDecodeWarning(const std::string& sourcePath, const std::string& text) override;
  void PageNotWritten(const std::string& text) override;
  void PageSkipped(const std::string& pagePath) override;

 private:
  // The line of a file left as it was, since it exists.
  void TellSkipped(const std::string& path);

  std::vector<std::string> rows_;
  ControlValues controls_;
  AdvancedOptions advanced_;
  bool overwrite_;
  int jobs_;
  std::ostream& err_;
  Terminal& terminal_;
  bool progressShowing_ = false;
  BatchCount count_;
};

}  // namespace framara::cli
