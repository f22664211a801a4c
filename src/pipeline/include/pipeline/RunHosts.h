#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/UserError.h"
#include "imaging/PixelBuffer.h"
#include "pipeline/ConversionOptions.h"
#include "pipeline/MessageSink.h"
#include "pipeline/PreviewSource.h"

namespace framara {

// What a run would do with a file a dry run names: write it anew, replace the one there, or
// ask first (the overwrite switch is off and a file is there).
enum class PlannedWrite { New, Replace, AskFirst };

// The file list of a run as it was at its start: the sources in row order and the selected
// row (-1 when none).
struct RunSources {
  std::vector<std::string> Paths;
  int SelectedRow = -1;

  // The picture a preview shows: the selected row, or the first when none is selected; none
  // when the list holds no such row.
  std::optional<std::string> PreviewTarget() const;
};

// What every host of a run is told: its notices, its progress in run mode and the outcome of
// each picture and of the page. A host overrides only what it shows.
class RunReport : public MessageSink {
 public:
  virtual void ProgressStart(int /*rowCount*/) {}
  virtual void ProgressShow(const std::string& /*fileName*/, const std::string& /*counter*/) {}
  virtual void ProgressAdvance() {}
  virtual void ProgressFinish() {}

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
  // refuse goes to the error question as in a run), then the page, when it would write one.
  virtual void PicturePlanned(const std::string& /*sourcePath*/, const std::string& /*outputPath*/,
                              PlannedWrite /*write*/) {}
  virtual void PagePlanned(const std::string& /*pagePath*/, PlannedWrite /*write*/) {}
};

// The questions of a run, for a host that someone can answer.
class RunQuestions {
 public:
  virtual ~RunQuestions() = default;
  // The overwrite question: true for OK, false for Cancel.
  virtual bool AskOverwrite(const std::string& text, const std::string& caption) = 0;
  // A picture failed with an error that would end the run: true goes on with the next one.
  virtual bool ContinueAfterError(const std::string& sourcePath, const UserError& error) = 0;
};

// The preview and the sound, for a host that has them.
class RunDisplay {
 public:
  virtual ~RunDisplay() = default;
  // Shows the preview of a picture held decoded, with its canvas framed under the options of
  // the run: a host that keeps the picture can frame it again as the options change.
  virtual void ShowLivePreview(std::unique_ptr<PreviewSource> preview, TPixelBuffer canvas) = 0;
  virtual void PlayCompletionSound() = 0;
};

// Whoever started a run (the window, the command line or a test), by purpose. The run never
// sees a widget, a terminal or the settings file, and calls its hosts only from the thread
// that started it. Without questions, an existing file is kept (as for Cancel) and a picture's
// error ends the run; without a display, a preview shows nothing and a run plays no sound.
struct RunHosts {
  RunReport& Report;
  RunQuestions* Questions = nullptr;
  RunDisplay* Display = nullptr;
};

}  // namespace framara
