/*
 * Connects a conversion run to the windows: the run asks for rows, controls and options, reports
 * its progress and puts its questions through `Dialogs`. Along the way the methods gather counts,
 * names and a folder in `summary_`, which the progress window receives at the end. A stop travels
 * as a thrown `RunInterrupted`, raised while events are processed or after an error question. No
 * method here resets the tallies or a standing overwrite answer, so both last as long as the
 * object.
 */
#include "app/WindowRunHost.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <array>

#include "app/Dialogs.h"
#include "app/FileListBox.h"
#include "app/LivePreview.h"
#include "app/MainWindow.h"
#include "app/ProgressWindow.h"
#include "app/WindowParts.h"
#include "frontend/RunOptions.h"
#include "pipeline/OutputFiles.h"
#include "pipeline/WorkerPool.h"

namespace framara::app {
namespace {

// The values are indexes into the captions below, because `Choose` returns the place of the
// button. A caption moved without its enumerator would change what an answer does.
enum OverwriteAnswer { kOverwrite, kOverwriteAll, kSkip, kSkipAll, kCancel };
const QStringList kOverwriteAnswers = {"덮어쓰기", "모두 덮어쓰기", "건너뛰기", "모두 건너뛰기",
                                       "취소"};
enum ErrorAnswer { kSkipPicture, kStopRun };
const QStringList kErrorAnswers = {"건너뛰기", "중지"};

// The words for the errors whose own text says little to a photographer.
struct ErrorWords {
  Message Kind;
  Message Words;
};
constexpr std::array kErrorWords = {
    ErrorWords{Message::UnreadableJpeg, Message::UnreadableJpegWords},
    ErrorWords{Message::CannotOpenFile, Message::CannotOpenFileWords},
    ErrorWords{Message::CannotCreateFile, Message::CannotCreateFileWords},
};

// True when `text` is a text of that message: it begins as the message does before the
// place of its argument.
bool IsTextOf(const QString& text, Message kind) {
  // Only the part before the first % is compared. A message of the form `Cannot read %1` would
  // match any text that starts with its first two words and the space, and one with no % is
  // compared whole.
  const QString pattern = TextOf(kind);
  const auto argument = pattern.indexOf(u'%');
  return text.startsWith(argument < 0 ? pattern : pattern.left(argument));
}

QString ErrorQuestion(const QString& fileName, const QString& text) {
  QString words = text;
  // The first matching entry wins and the original text stays in brackets after its words; an
  // error with no entry is shown as it came.
  for (const ErrorWords& known : kErrorWords) {
    if (IsTextOf(text, known.Kind)) {
      words = TextOf(known.Words) + "\n(" + text + ")";
      break;
    }
  }
  return TextOf(Message::PictureFailed, fileName) + "\n\n" + words + "\n\n" +
         TextOf(Message::SkipPictureQuestion);
}

QString NameOf(const std::string& path) {
  return FromUtf8(FileNamePart(path));
}

}  // namespace

WindowRunHost::WindowRunHost(MainWindow& mainWindow, ProgressWindow& progress, Dialogs& dialogs,
                             std::string settingsPath)
    : mainWindow_(mainWindow),
      progress_(progress),
      dialogs_(dialogs),
      settingsPath_(std::move(settingsPath)) {}

void WindowRunHost::ShowMessage(const std::string& text, const std::string& caption) {
  DialogMessages(dialogs_).ShowMessage(text, caption);
}

int WindowRunHost::RowCount() const {
  return mainWindow_.FileList().RowCount();
}

std::optional<std::string> WindowRunHost::RowPath(int row) const {
  const FileListBox& list = mainWindow_.FileList();
  if (row < 0 || row >= list.RowCount()) return std::nullopt;
  return list.RowPath(row).toStdString();
}

int WindowRunHost::SelectedRow() const {
  return mainWindow_.FileList().SelectedRow();
}

ControlValues WindowRunHost::ReadControls() const {
  return mainWindow_.ReadControls();
}

AdvancedOptions WindowRunHost::ReadAdvancedOptions() {
  return AdvancedOptionsOfFile(settingsPath_);
}

RunDate WindowRunHost::Today() const {
  QDate today = QDate::currentDate();
  return {today.year(), today.month(), today.day()};
}

int WindowRunHost::PictureWorkers() const {
  return CoreCount();
}

// The run has created the output directory by now.
void WindowRunHost::ProgressStart(int rowCount) {
  clock_.start();
  // A first value from the controls, so that the summary has a folder even when no picture is
  // written; `PictureWritten` replaces it.
  summary_.OutputFolder = FromUtf8(mainWindow_.ReadControls().OutputDirectory);
  progressOpen_ = true;
  progress_.Start(rowCount);
}

void WindowRunHost::ProgressShow(const std::string& fileName, const std::string& counter) {
  progress_.ShowFile(FromUtf8(fileName), FromUtf8(counter));
}

void WindowRunHost::ProgressAdvance() {
  progress_.Advance();
}

void WindowRunHost::ProgressFinish() {
  FinishProgress("변환 완료");
}

void WindowRunHost::FinishProgress(const QString& line) {
  // A second finish does nothing, so the time and the closing line are those of the first.
  if (!progressOpen_) return;
  progressOpen_ = false;
  summary_.Milliseconds = clock_.elapsed();
  progress_.Finish(line, summary_);
}

void WindowRunHost::ProcessEvents() {
  // Events are delivered first, so that a click on cancel or a closing window is seen in the same
  // call. When both hold, closing is the reason given.
  QCoreApplication::processEvents();
  if (mainWindow_.IsClosing()) throw RunInterrupted{RunInterrupted::Reason::WindowClosed};
  if (progress_.CancelRequested()) throw RunInterrupted{RunInterrupted::Reason::Cancelled};
}

// 취소 and closing the box keep the existing file, as 건너뛰기 does.
bool WindowRunHost::AskOverwrite(const std::string& text, const std::string& caption) {
  // After 모두 건너뛰기 the standing answer is `SkipAll`, and later calls return false without opening a
  // box.
  if (overwriteAnswer_ != StandingAnswer::None) {
    return overwriteAnswer_ == StandingAnswer::OverwriteAll;
  }
  const int answer = dialogs_.Choose(QMessageBox::Question, FromUtf8(text), FromUtf8(caption),
                                     kOverwriteAnswers, kCancel);
  if (answer == kOverwriteAll) overwriteAnswer_ = StandingAnswer::OverwriteAll;
  if (answer == kSkipAll) overwriteAnswer_ = StandingAnswer::SkipAll;
  return answer == kOverwrite || answer == kOverwriteAll;
}

void WindowRunHost::ShowLivePreview(std::unique_ptr<PreviewSource> preview, TPixelBuffer canvas) {
  mainWindow_.Preview().Show(std::move(preview), std::move(canvas));
}

void WindowRunHost::PlayCompletionSound() {
  dialogs_.PlayCompletionSound();
}

bool WindowRunHost::ContinueAfterError(const std::string& sourcePath, const std::string& text) {
  const int answer =
      dialogs_.Choose(QMessageBox::Warning, ErrorQuestion(NameOf(sourcePath), FromUtf8(text)),
                      kApplicationTitle, kErrorAnswers, kStopRun);
  // Counted before the throw, so that the picture at which the run stops is in the summary too.
  // The method returns true or throws; it never returns false.
  ++summary_.Failed;
  summary_.FailedNames << NameOf(sourcePath);
  if (answer != kSkipPicture) throw RunInterrupted{RunInterrupted::Reason::StoppedAtError};
  return true;
}

void WindowRunHost::PictureWritten(const std::string& outputPath) {
  ++summary_.Written;
  summary_.OutputFolder = QFileInfo(FromUtf8(outputPath)).absolutePath();
}

void WindowRunHost::PictureSkipped(const std::string& outputPath) {
  ++summary_.Skipped;
  summary_.SkippedNames << NameOf(outputPath);
}

}  // namespace framara::app
