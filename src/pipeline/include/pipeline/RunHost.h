#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/UserError.h"
#include "imaging/PixelBuffer.h"
#include "pipeline/ConversionOptions.h"
#include "pipeline/MessageSink.h"
#include "pipeline/PreviewSource.h"

namespace framara {

// What a run would do with a file a dry run names: write it anew, replace the one there, or
// ask first (the overwrite switch is off and a file is there).
enum class PlannedWrite { New, Replace, AskFirst };

// What a run asks of whoever started it (the window, the command line or a test) beside the
// options it was given at its start. The run never sees a widget, a terminal or the settings
// file. The host is only ever called from the thread that started the run, which need not be
// the thread the host was made on.
class RunHost : public MessageSink {
 public:
  // The file list: its rows, the path of a row (none when the row no longer exists, for
  // example removed during the run), and the selected row (-1 when none).
  virtual int RowCount() const = 0;
  virtual std::optional<std::string> RowPath(int row) const = 0;
  virtual int SelectedRow() const = 0;

  // Progress of a run in run mode.
  virtual void ProgressStart(int rowCount) = 0;
  virtual void ProgressShow(const std::string& fileName, const std::string& counter) = 0;
  virtual void ProgressAdvance() = 0;
  virtual void ProgressFinish() = 0;

  // The overwrite question: true for OK, false for Cancel.
  virtual bool AskOverwrite(const std::string& text, const std::string& caption) = 0;
  // Shows the preview of a picture held decoded, with its canvas framed under the options of
  // the run: a host that keeps the picture can frame it again as the options change. A host
  // that shows no preview does nothing.
  virtual void ShowLivePreview(std::unique_ptr<PreviewSource> preview, TPixelBuffer canvas) = 0;
  virtual void PlayCompletionSound() = 0;

  // A picture failed with an error that would end the run. The window ends the run (false);
  // the command line reports the picture and goes on with the next one (true).
  virtual bool ContinueAfterError(const std::string& /*sourcePath*/, const UserError& /*error*/) {
    return false;
  }
  // The outcome of one picture in run mode: written to its output path, or left unwritten
  // because the overwrite question was declined.
  virtual void PictureWritten(const std::string& /*outputPath*/) {}
  virtual void PictureSkipped(const std::string& /*outputPath*/) {}
  // A written picture whose source the decoder warned of (its data ended early or is damaged):
  // `text` is the warning, a sentence naming the source.
  virtual void PictureDecodeWarning(const std::string& /*sourcePath*/, const std::string& text) {
    ShowMessage(text, FormatMessage(Message::Title));
  }
  // The HTML page could not be created or put in place; the pictures are written all the same.
  virtual void PageNotWritten(const std::string& text) {
    ShowMessage(text, FormatMessage(Message::Title));
  }
  // The HTML page was left unwritten: a page is there, and the overwrite question was declined.
  virtual void PageSkipped(const std::string& /*pagePath*/) {}

  // A dry run, in row order: what the run would write for one picture (a picture it would
  // refuse goes to ContinueAfterError as in a run), then the page, when it would write one.
  virtual void PicturePlanned(const std::string& /*sourcePath*/, const std::string& /*outputPath*/,
                              PlannedWrite /*write*/) {}
  virtual void PagePlanned(const std::string& /*pagePath*/, PlannedWrite /*write*/) {}
};

}  // namespace framara
