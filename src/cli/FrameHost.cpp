#include "cli/FrameHost.h"

#include <ctime>

#include "cli/PrintableText.h"
#include "frontend/RunOptions.h"
#include "frontend/StartUpSettings.h"

namespace framara::cli {
namespace {

constexpr const char* kClearLine = "\r\033[K";

bool IsYes(const std::string& answer) {
  return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES";
}

}  // namespace

FrameHost::FrameHost(std::vector<std::string> rows, const settings::MainSettings& loaded,
                     const std::string& outputDirectory, const settings::IniFile& settings,
                     bool overwrite, int jobs, std::ostream& err, Terminal& terminal)
    : rows_(std::move(rows)),
      advanced_(AdvancedOptionsOf(settings::LoadConfigSettings(settings))),
      overwrite_(overwrite),
      jobs_(jobs),
      err_(err),
      terminal_(terminal) {
  controls_ = ControlValuesOf(StartUpSettings(loaded, *this), outputDirectory);
}

int FrameHost::RowCount() const {
  return static_cast<int>(rows_.size());
}

std::optional<std::string> FrameHost::RowPath(int row) const {
  if (row < 0 || row >= RowCount()) return std::nullopt;
  return rows_[static_cast<std::size_t>(row)];
}

int FrameHost::SelectedRow() const {
  return -1;
}

ControlValues FrameHost::ReadControls() const {
  return controls_;
}

// CONFIG reaches the run through the file, as it does from the window (with what --set
// changed in it); --overwrite adds itself to the file's switch.
AdvancedOptions FrameHost::ReadAdvancedOptions() {
  AdvancedOptions options = advanced_;
  options.Overwrite = options.Overwrite || overwrite_;
  return options;
}

RunDate FrameHost::Today() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int FrameHost::PictureWorkers() const {
  return jobs_;
}

void FrameHost::ProgressStart(int /*rowCount*/) {}

void FrameHost::ProgressShow(const std::string& fileName, const std::string& counter) {
  if (!terminal_.ShowsProgress()) return;
  err_ << kClearLine << "[" << counter << "] " << PrintableText(fileName) << std::flush;
  progressShowing_ = true;
}

void FrameHost::ProgressAdvance() {}

void FrameHost::ProgressFinish() {
  EndProgressLine();
}

void FrameHost::EndProgressLine() {
  if (!progressShowing_) return;
  err_ << kClearLine << std::flush;
  progressShowing_ = false;
}

// Nothing waits for events: the command line has no window.
void FrameHost::ProcessEvents() {}

void FrameHost::ShowMessage(const std::string& text, const std::string& /*caption*/) {
  EndProgressLine();
  err_ << PrintableText(text) << "\n";
}

bool FrameHost::AskOverwrite(const std::string& text, const std::string& /*caption*/) {
  if (!terminal_.CanAsk()) return false;
  EndProgressLine();
  err_ << PrintableText(text) << " [y/N] " << std::flush;
  const std::optional<std::string> answer = terminal_.ReadLine();
  if (!answer) err_ << "\n";
  return answer && IsYes(*answer);
}

// The command line frames in run mode only, so a preview is never asked for.
void FrameHost::ShowLivePreview(std::unique_ptr<PreviewSource> /*preview*/,
                                TPixelBuffer /*canvas*/) {}

void FrameHost::PlayCompletionSound() {}

bool FrameHost::ContinueAfterError(const std::string& sourcePath, const std::string& text) {
  EndProgressLine();
  err_ << PrintableText(sourcePath + ": " + text) << "\n";
  ++count_.Failed;
  return true;
}

void FrameHost::PictureWritten(const std::string& /*outputPath*/) {
  ++count_.Written;
}

void FrameHost::PictureDecodeWarning(const std::string& /*sourcePath*/, const std::string& text) {
  ShowMessage(text, {});
  ++count_.Warned;
}

void FrameHost::PageNotWritten(const std::string& text) {
  ShowMessage(text, {});
  count_.PageNotWritten = true;
}

void FrameHost::PictureSkipped(const std::string& outputPath) {
  TellSkipped(outputPath);
  ++count_.Skipped;
}

void FrameHost::PageSkipped(const std::string& pagePath) {
  TellSkipped(pagePath);
  count_.PageSkipped = true;
}

void FrameHost::TellSkipped(const std::string& path) {
  EndProgressLine();
  err_ << "Skipped " << PrintableText(path) << ": the file exists (--overwrite replaces it)\n";
}

}  // namespace framara::cli
