/*
 * Turns a run's reports and questions into tasks for the window's queue, and keeps the tallies
 * that the progress window shows at the end. Updates are posted, while the overwrite and error
 * questions go through Ask and bring an answer back to the run. PictureWritten, PictureSkipped and
 * ContinueAfterError fill summary_, and FinishProgress hands a copy of it over. No task captures
 * the host itself, which RunThread::Execute destroys before it posts the run's end.
 */
#include "app/WindowRunHost.h"

#include <QFileInfo>
#include <array>
#include <memory>
#include <utility>

#include "app/Dialogs.h"
#include "app/GuiTaskQueue.h"
#include "app/LivePreview.h"
#include "app/ProgressWindow.h"
#include "app/WindowParts.h"
#include "pipeline/OutputFiles.h"

namespace framara::app {
namespace {

// Answers are compared with these values as positions in kOverwriteAnswers, so the two must keep
// the same order: 취소 is entry 4, as kCancel is.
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
// A kind without a row here is shown with the error's own text alone; for a listed one that text
// follows the words in brackets.
constexpr std::array kErrorWords = {
    ErrorWords{Message::UnreadableJpeg, Message::UnreadableJpegWords},
    ErrorWords{Message::CannotOpenFile, Message::CannotOpenFileWords},
    ErrorWords{Message::CannotCreateFile, Message::CannotCreateFileWords},
};

QString ErrorQuestion(const QString& fileName, const UserError& error) {
  const QString text = FromUtf8(error.what());
  QString words = text;
  for (const ErrorWords& known : kErrorWords) {
    if (known.Kind == error.Kind()) {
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

WindowRunHost::WindowRunHost(const RunInput& input, GuiTaskQueue& window, RunWindows windows,
                             std::stop_token stop)
    : input_(input), window_(window), windows_(windows), stop_(std::move(stop)) {}

void WindowRunHost::ShowMessage(const std::string& text, const std::string& caption) {
  window_.PostDialog([&dialogs = windows_.Seam, text, caption] {
    DialogMessages(dialogs).ShowMessage(text, caption);
  });
}

// The run has created the output directory by now.
void WindowRunHost::ProgressStart(int rowCount) {
  clock_.start();
  // Stands only until a picture is written: PictureWritten then puts that picture's folder here,
  // so a run that writes nothing still has a folder to open.
  summary_.OutputFolder = FromUtf8(input_.Options.Controls.OutputDirectory);
  rowCount_ = rowCount;
  progressOpen_ = true;
  window_.Post([&progress = windows_.Progress, rowCount] { progress.Start(rowCount); });
}

void WindowRunHost::ProgressShow(const std::string& fileName, const std::string& counter) {
  window_.Post([&progress = windows_.Progress, fileName = FromUtf8(fileName),
                counter = FromUtf8(counter)] { progress.ShowFile(fileName, counter); });
}

void WindowRunHost::ProgressAdvance() {
  window_.Post([&progress = windows_.Progress] { progress.Advance(); });
}

void WindowRunHost::ProgressFinish() {
  FinishProgress("변환 완료");
}

void WindowRunHost::FinishProgress(const QString& line) {
  // RunThread::Execute calls this after every run, also when ProgressFinish has already done so.
  // The first call wins and its line stays; a run that never reached ProgressStart has nothing to
  // finish.
  if (!progressOpen_) return;
  progressOpen_ = false;
  summary_.Milliseconds = clock_.elapsed();
  // Rows that got no result before the run ended: of 10 rows with 6 written, 1 skipped and 1
  // failed, 2 are left.
  summary_.NotConverted = rowCount_ - summary_.Written - summary_.Skipped - summary_.Failed;
  window_.Post([&progress = windows_.Progress, line, summary = summary_] {
    progress.Finish(line, summary);
  });
}

// 취소 and closing the box keep the existing file, as 건너뛰기 does.
bool WindowRunHost::AskOverwrite(const std::string& text, const std::string& caption) {
  if (overwriteAnswer_ != StandingAnswer::None) {
    return overwriteAnswer_ == StandingAnswer::OverwriteAll;
  }
  const int answer = window_.Ask(
      [&dialogs = windows_.Seam, text = FromUtf8(text), caption = FromUtf8(caption)] {
        return dialogs.Choose(QMessageBox::Question, text, caption, kOverwriteAnswers, kCancel);
      },
      kCancel);
  // Only the two answers for all files are remembered. After the others, 취소 included, the next
  // existing file is asked about again.
  if (answer == kOverwriteAll) overwriteAnswer_ = StandingAnswer::OverwriteAll;
  if (answer == kSkipAll) overwriteAnswer_ = StandingAnswer::SkipAll;
  return answer == kOverwrite || answer == kOverwriteAll;
}

// A task is copied, so the picture it hands over is held behind a shared pointer.
void WindowRunHost::ShowLivePreview(std::unique_ptr<PreviewSource> preview, TPixelBuffer canvas) {
  auto framed = std::make_shared<std::pair<std::unique_ptr<PreviewSource>, TPixelBuffer>>(
      std::move(preview), std::move(canvas));
  window_.Post([&live = windows_.Preview, framed] {
    // Moves the picture out of the shared pair, so the task can show it only once.
    live.Show(std::move(framed->first), std::move(framed->second));
  });
}

void WindowRunHost::PlayCompletionSound() {
  window_.Post([&dialogs = windows_.Seam] { dialogs.PlayCompletionSound(); });
}

bool WindowRunHost::ContinueAfterError(const std::string& sourcePath, const UserError& error) {
  ++summary_.Failed;
  summary_.FailedNames << NameOf(sourcePath);
  // Once a stop is requested the failure is still counted, but no question is asked and
  // stoppedAtError_ stays unchanged.
  if (stop_.stop_requested()) return true;
  const int answer = window_.Ask(
      [&dialogs = windows_.Seam, question = ErrorQuestion(NameOf(sourcePath), error)] {
        return dialogs.Choose(QMessageBox::Warning, question, kApplicationTitle, kErrorAnswers,
                              kStopRun);
      },
      kStopRun);
  // Closing the box counts as 중지. RunThread::Execute reads this flag through StoppedAtError, so
  // that an error the user has already seen here is not reported again at the run's end.
  stoppedAtError_ = answer != kSkipPicture;
  return !stoppedAtError_;
}

void WindowRunHost::PictureWritten(const std::string& outputPath) {
  ++summary_.Written;
  // The last picture written decides the folder that the progress window opens.
  summary_.OutputFolder = QFileInfo(FromUtf8(outputPath)).absolutePath();
}

void WindowRunHost::PictureSkipped(const std::string& outputPath) {
  ++summary_.Skipped;
  // Named after the output file, whereas failed pictures are listed by their source file.
  summary_.SkippedNames << NameOf(outputPath);
}

}  // namespace framara::app
