#pragma once

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Terminal.h"
#include "pipeline/RunConversion.h"
#include "pipeline/RunHosts.h"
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
  std::string LastWritten;      // the path of the picture written last
};

// How much a frame run tells beside its errors, skips and warnings: with Quiet neither the
// progress line nor the summary, with Verbose a line a picture as well.
enum class Verbosity { Quiet, Normal, Verbose };

// What the command line asks of its host beside the settings.
struct FrameHostOptions {
  bool Overwrite = false;
  int Jobs = 1;
  Verbosity Level = Verbosity::Normal;
  // Where the line of each picture written (Verbose) or planned (a dry run) goes.
  std::ostream* Lines = nullptr;
  // The copy of standard input framed as a source, and the folder whose picture goes to
  // standard output: each is named so in every line shown, when set.
  std::string StandardInputCopy;
  std::string StandardOutputFolder;
};

// The run host of `framara-cli frame`: a fixed file list and fixed control values, the
// advanced options read from the settings file, notices and errors on
// standard error, a progress line while standard error is a terminal, and the overwrite
// question asked there only when someone can answer it. The controls are those the window
// shows after loading `loaded` at its start-up.
class FrameHost final : public RunReport, public RunQuestions {
 public:
  FrameHost(std::vector<std::string> rows, const settings::MainSettings& loaded,
            const std::string& outputDirectory, const settings::IniFile& settings,
            FrameHostOptions options, std::ostream& err, Terminal& terminal);

  const BatchCount& Count() const { return count_; }
  // The options of a run that starts now: the controls, CONFIG from the settings file (with
  // what --set changed in it) and --overwrite added to its switch, --jobs workers.
  RunOptions Options() const;
  const RunSources& Sources() const { return sources_; }
  // The run's hosts: the command line shows no preview and plays no sound.
  RunHosts Hosts() { return {*this, this, nullptr}; }
  // Ends a progress line still showing, so that the next line starts clean.
  void EndProgressLine();

  void ProgressStart(int rowCount) override;
  void ProgressShow(const std::string& fileName, const std::string& counter) override;
  void ProgressAdvance() override;
  void ProgressFinish() override;
  void ShowMessage(const std::string& text, const std::string& caption) override;
  bool AskOverwrite(const std::string& text, const std::string& caption) override;
  bool ContinueAfterError(const std::string& sourcePath, const UserError& error) override;
  void PictureWritten(const std::string& outputPath) override;
  void PictureSkipped(const std::string& outputPath) override;
  void PictureDecodeWarning(const std::string& sourcePath, const std::string& text) override;
  void PageNotWritten(const std::string& text) override;
  void PageSkipped(const std::string& pagePath) override;
  void PicturePlanned(const std::string& sourcePath, const std::string& outputPath,
                      PlannedWrite write) override;
  void PagePlanned(const std::string& pagePath, PlannedWrite write) override;

  // A text as the user is shown it: escaped, the copy of standard input named so.
  std::string Shown(const std::string& text) const;
  // A path likewise, a picture for standard output named so as well.
  std::string ShownPath(const std::string& path) const;

 private:
  // The line of a file left as it was, since it exists.
  void TellSkipped(const std::string& path);
  void DrawProgressLine();
  // A line of Lines, after the progress line is ended (both may share the terminal).
  void TellLine(const std::string& line);

  RunSources sources_;
  ControlValues controls_;
  AdvancedOptions advanced_;
  FrameHostOptions options_;
  std::ostream& err_;
  Terminal& terminal_;
  bool progressShowing_ = false;
  BatchCount count_;
  // The progress line: the pictures told so far (in row order, so the row of the picture
  // being told), the name taken last, and when the batch began and the line was last drawn.
  int told_ = 0;
  std::string takenName_;
  std::chrono::steady_clock::time_point started_;
  std::optional<std::chrono::steady_clock::time_point> drawn_;
};

}  // namespace framara::cli
