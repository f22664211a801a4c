#pragma once

#include <memory>
#include <string>

#include "common/AtomicFile.h"
#include "imaging/PixelGrid.h"
#include "pipeline/ConversionOptions.h"
#include "pipeline/FrameSource.h"
#include "pipeline/RunHost.h"

namespace framara {

// The text after the last "/" of a path, or the whole path when it has none.
std::string FileNamePart(const std::string& path);

// The name of the written file of row `rowNumber` (counted from 1): the source's own name, or
// with batch naming the prefix, the serial text and ".jpg". The serial text is "%03d" of the
// row number, or with SelIndex 1 "%04d%02d%02d-%03d" of the run date and the row number; any
// other SelIndex (the dialog stores -1 when no style was picked) numbers as SelIndex 0 does,
// so that the files of one run never share a name.
std::string OutputFileName(const std::string& sourcePath, int rowNumber,
                           const ConversionOptions& options, const RunDate& runDate);

// The page's line for one picture, "<img src="URL/NAME"><br><br>" and CR LF. The address has
// its characters " < > & written as entities; the name is percent-encoded except for ASCII
// letters, digits, "-", "_", "." and "~", so that a blank or a Hangul name makes a working link.
std::string HtmlLine(const std::string& srcUrl, const std::string& fileName);

// The HTML page "photo.html" of one run. It replaces an earlier page only when it is closed,
// so that an interrupted run leaves the earlier page whole; closing keeps the lines so far.
class HtmlPage {
 public:
  // Raises "Cannot create file %s" with the page's path when it cannot be created.
  explicit HtmlPage(const std::string& outputDirectory);
  ~HtmlPage();  // closes the page, if still open, without raising
  HtmlPage(const HtmlPage&) = delete;
  HtmlPage& operator=(const HtmlPage&) = delete;

  void AddLine(const std::string& srcUrl, const std::string& fileName);
  // Puts the page in place; raises "Cannot create file %s" when that fails.
  void Close();

 private:
  std::unique_ptr<AtomicFile> file_;
};

enum class WriteOutcome { Written, Declined };

// Names one framed canvas, adds its line to the page (when there is one), asks the host
// before replacing an existing file (unless Overwrite is on) and encodes the canvas to the
// output path with what the options keep of its source's metadata, replacing an existing file
// only once the new one is complete. Reports the outcome to the host. Raises "Cannot create
// file %s" when the file cannot be written.
WriteOutcome WritePicture(const TPixelGrid& canvas, const SourceMetadata& source, int rowNumber,
                          const std::string& sourcePath, const ConversionOptions& options,
                          const RunDate& runDate, HtmlPage* page, RunHost& host);

// WritePicture of the picture at `sourcePath` framed as FrameSource frames it, without ever
// holding the canvas: its rows are encoded as they are made, while the next ones are decoded
// when the process has more than one processor. The source is read to its end before the page
// line, the overwrite question and the outcome, in WritePicture's order; a failure to write
// the file is raised only after them, as WritePicture raises it, and leaves no file behind.
// A written picture whose source data ended early is reported, by its source path, after it
// is written.
WriteOutcome FrameAndWritePicture(const std::string& sourcePath, int rowNumber,
                                  const ConversionOptions& options, const TPixelBuffer* signature,
                                  CaptionFont& font, const RunDate& runDate, HtmlPage* page,
                                  RunHost& host);

}  // namespace framara
