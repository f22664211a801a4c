/*
 * Turns the events of a framing run into terminal text and running counts. Messages and questions
 * go to the error stream, the lines about written or planned files go to the optional Lines
 * stream, and a progress line is redrawn in place between them. Both streams may end on one
 * terminal, so the code wipes the progress line through EndProgressLine before it prints other
 * text. told_ counts the finished pictures and also indexes the source list, so PictureWritten has
 * to come before the ProgressAdvance that ends the same picture.
 */
#include "cli/FrameHost.h"

#include <sys/stat.h>

#include <filesystem>

#include "cli/PrintableText.h"
#include "cli/ProgressLine.h"
#include "frontend/RunOptions.h"
#include "frontend/StartUpSettings.h"

namespace framara::cli {
namespace {

// The carriage return goes to the first column and the escape sequence erases from there to the
// end of the line, so a shorter text leaves no tail of a longer one.
constexpr const char* kClearLine = "\r\033[K";
// The progress line is drawn at most this often, so a fast batch does not flood the terminal.
constexpr std::chrono::milliseconds kRedrawInterval{200};

bool IsYes(const std::string& answer) {
  return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES";
}

// The verb of a planned write, with the reason when the file would be left as it is.
std::string PlannedVerb(PlannedWrite write, bool canAsk) {
  switch (write) {
    case PlannedWrite::New:
      return "write ";
    case PlannedWrite::Replace:
      return "replace ";
    case PlannedWrite::AskFirst:
      break;
  }
  return canAsk ? "ask before replacing " : "skip ";
}

std::string WhySkipped(PlannedWrite write) {
  return write == PlannedWrite::AskFirst ? ": the file exists (--overwrite replaces it)" : "";
}

std::string Replaced(std::string text, const std::string& from, std::string_view to) {
  // An empty `from` is found at every position, so without this return the loop would insert `to`
  // without end.
  if (from.empty()) return text;
  // The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
  // again.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

FrameHost::FrameHost(std::vector<std::string> rows, const settings::MainSettings& loaded,
                     const std::string& outputDirectory, const settings::IniFile& settings,
                     FrameHostOptions options, std::ostream& err, Terminal& terminal)
    : sources_{std::move(rows), -1},
      advanced_(AdvancedOptionsOf(settings::LoadConfigSettings(settings))),
      options_(std::move(options)),
      err_(err),
      terminal_(terminal) {
  // Set in the body because StartUpSettings is handed this object and may call ShowMessage, which
  // needs err_ and options_ already constructed.
  controls_ = ControlValuesOf(StartUpSettings(loaded, *this), outputDirectory);
}

RunOptions FrameHost::Options() const {
  AdvancedOptions advanced = advanced_;
  // Either source can switch overwriting on; the command line cannot switch off what the settings
  // file asks for.
  advanced.Overwrite = advanced.Overwrite || options_.Overwrite;
  return RunOptionsNow(controls_, std::move(advanced), options_.Jobs);
}

void FrameHost::ProgressStart(int /*rowCount*/) {
  started_ = std::chrono::steady_clock::now();
}

void FrameHost::ProgressShow(const std::string& fileName, const std::string& /*counter*/) {
  takenName_ = fileName;
  DrawProgressLine();
}

// The pictures are told in row order, each ending here.
void FrameHost::ProgressAdvance() {
  ++told_;
  DrawProgressLine();
}

void FrameHost::DrawProgressLine() {
  if (!terminal_.ShowsProgress() || options_.Level == Verbosity::Quiet) return;
  const auto now = std::chrono::steady_clock::now();
  // The first call draws because drawn_ is still empty. After a draw at 0 ms, calls at 50 and 150
  // ms return here and one at 200 ms draws. A skipped call loses nothing lasting, since told_ and
  // takenName_ are already updated for the next draw.
  if (drawn_ && now - *drawn_ < kRedrawInterval) return;
  drawn_ = now;
  const std::chrono::duration<double> elapsed = now - started_;
  err_ << kClearLine
       << ProgressLineText(told_, static_cast<int>(sources_.Paths.size()), elapsed.count(),
                           takenName_, terminal_.Columns())
       << std::flush;
  progressShowing_ = true;
}

void FrameHost::ProgressFinish() {
  EndProgressLine();
}

void FrameHost::EndProgressLine() {
  if (!progressShowing_) return;
  err_ << kClearLine << std::flush;
  progressShowing_ = false;
}

void FrameHost::ShowMessage(const std::string& text, const std::string& /*caption*/) {
  EndProgressLine();
  err_ << Shown(text) << "\n";
}

bool FrameHost::AskOverwrite(const std::string& text, const std::string& /*caption*/) {
  // With nobody to ask, the answer is no and the existing file stays.
  if (!terminal_.CanAsk()) return false;
  EndProgressLine();
  err_ << PrintableText(text) << " [y/N] " << std::flush;
  const std::optional<std::string> answer = terminal_.ReadLine();
  // At the end of input no typed Enter has ended the prompt's line, so the line break is written
  // here. The missing answer then counts as no, like any text IsYes does not list.
  if (!answer) err_ << "\n";
  return answer && IsYes(*answer);
}

// The command line frames in run mode only, so a preview is never asked for.
// A picture's line names its source once: before the error's text, unless the error names it.
bool FrameHost::ContinueAfterError(const std::string& sourcePath, const UserError& error) {
  EndProgressLine();
  const std::string text = error.what();
  err_ << Shown(error.Names(sourcePath) ? text : sourcePath + ": " + text) << "\n";
  // The failure is only counted, and returning true lets the run go on with the next picture.
  ++count_.Failed;
  return true;
}

void FrameHost::PictureWritten(const std::string& outputPath) {
  ++count_.Written;
  count_.LastWritten = outputPath;
  if (options_.Level != Verbosity::Verbose) return;
  struct stat info {};
  const std::string size =
      stat(outputPath.c_str(), &info) == 0 ? std::to_string(info.st_size) : "?";
  // told_ is not yet raised for this picture, so it is the picture's own index: 0 while the first
  // one is reported.
  TellLine(ShownPath(sources_.Paths[static_cast<std::size_t>(told_)]) + " -> " +
           ShownPath(outputPath) + " (" + size + " bytes)");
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
  err_ << "Skipped " << ShownPath(path) << ": the file exists (--overwrite replaces it)\n";
}

void FrameHost::PicturePlanned(const std::string& sourcePath, const std::string& outputPath,
                               PlannedWrite write) {
  // The conditional picks the counter to raise. A file that would need a question counts as
  // skipped, even when the terminal can ask.
  ++(write == PlannedWrite::AskFirst ? count_.Skipped : count_.Written);
  TellLine(PlannedVerb(write, terminal_.CanAsk()) + ShownPath(sourcePath) + " -> " +
           ShownPath(outputPath) + WhySkipped(write));
}

void FrameHost::PagePlanned(const std::string& pagePath, PlannedWrite write) {
  if (write == PlannedWrite::AskFirst) count_.PageSkipped = true;
  TellLine(PlannedVerb(write, terminal_.CanAsk()) + "the page " + ShownPath(pagePath) +
           WhySkipped(write));
}

void FrameHost::TellLine(const std::string& line) {
  // Without a Lines stream nothing is printed, so the progress line may stay where it is.
  if (!options_.Lines) return;
  EndProgressLine();
  *options_.Lines << line << "\n" << std::flush;
}

std::string FrameHost::Shown(const std::string& text) const {
  // The path is replaced before PrintableText runs, because a path with characters altered for
  // display would no longer match.
  return PrintableText(Replaced(text, options_.StandardInputCopy, "standard input"));
}

std::string FrameHost::ShownPath(const std::string& path) const {
  // Only files directly inside the folder count. With the folder /tmp/x, /tmp/x/a.jpg is shown as
  // standard output, while /tmp/x/sub/a.jpg keeps its path. An empty folder setting turns the
  // comparison off, since a bare file name has an empty parent too.
  const bool toStandardOutput =
      !options_.StandardOutputFolder.empty() &&
      std::filesystem::path(path).parent_path() == options_.StandardOutputFolder;
  return toStandardOutput ? "standard output" : Shown(path);
}

}  // namespace framara::cli
