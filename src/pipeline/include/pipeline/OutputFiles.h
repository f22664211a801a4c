#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "common/AtomicFile.h"
#include "imaging/PixelGrid.h"
#include "pipeline/ConversionOptions.h"
#include "pipeline/FrameSource.h"
#include "pipeline/RunHosts.h"

namespace framara {

class CaptionFont;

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

// The path of the HTML page a run writes into `outputDirectory`.
std::string PagePath(const std::string& outputDirectory);

// The HTML page "photo.html" of one run. It replaces an earlier page only when it is closed,
// with the lines so far; a page destroyed unclosed leaves the earlier one as it was.
class HtmlPage {
 public:
  // Raises "Cannot create file %s" with the page's path when it cannot be created.
  explicit HtmlPage(const std::string& outputDirectory);
  HtmlPage(const HtmlPage&) = delete;
  HtmlPage& operator=(const HtmlPage&) = delete;

  const std::string& Path() const { return path_; }
  // True while no line has been added.
  bool Empty() const { return lines_ == 0; }
  void AddLine(const std::string& srcUrl, const std::string& fileName);
  // Puts the page in place; raises "Cannot create file %s" when that fails.
  void Close();

 private:
  std::string path_;
  std::unique_ptr<AtomicFile> file_;
  int lines_ = 0;
};

// Where the picture of row `rowNumber` goes: its output name, and the output directory, a
// "/" and the name as its path, with nothing trimmed.
struct OutputPlace {
  std::string Name;
  std::string Path;
};
OutputPlace OutputPlaceOf(const std::string& sourcePath, int rowNumber,
                          const ConversionOptions& options, const RunDate& runDate);

// Whether writing to `place` needs the overwrite question: Overwrite is off and a file is
// there (a folder is no file to replace).
bool AsksBeforeWriting(const OutputPlace& place, const AdvancedOptions& options);
// The overwrite question: whether the file may be written to `place`. When it needs the
// question, the host asks and the answer decides; with no one to ask, the file is kept.
bool MayWrite(const OutputPlace& place, const AdvancedOptions& options, RunQuestions* questions);
// What writing to `place` would do, by the same rule, for a dry run.
PlannedWrite PlannedWriteOf(const OutputPlace& place, const AdvancedOptions& options);

// How every picture is encoded under the options, its markers aside: the quality, gray or
// colour with the CHROMA sampling, the Huffman tables and the scans.
EncodeSettings PictureEncodeSettings(const ConversionOptions& options);

// Encodes one framed canvas, with what the options keep of its source's metadata, into the
// temporary file of the output path; its Commit() puts the file in place, replacing an
// existing one only then. Raises "Cannot create file %s" when the file cannot be written.
// The run encodes row by row through FrameIntoFile: this is the whole-canvas path the tests
// compare its files against.
AtomicFile EncodeFile(const TPixelGrid& canvas, const SourceMetadata& source,
                      const std::string& path, const ConversionOptions& options);

// The picture at `sourcePath`, framed as FrameSource frames it, encoded into the temporary
// file of `outputPath` as its rows are made (the next rows decoded meanwhile when the process
// has more than one processor), without ever holding the canvas; with a turn of a memory
// budget, within the share SourceFrame takes. A failure of the source is raised; a failure to
// write the file is given back instead, after the source has been read.
struct StreamedPicture {
  std::optional<AtomicFile> File;  // the encoded picture, to be put in place by Commit()
  std::exception_ptr WriteFailure;
  std::string DecodeWarning;  // the decoder's warning about the source, or empty
};
StreamedPicture FrameIntoFile(const std::string& sourcePath, const std::string& outputPath,
                              const ConversionOptions& options, const TPixelBuffer* signature,
                              CaptionFont& font, MessageSink& messages,
                              MemoryBudget::Turn* memoryTurn = nullptr);

}  // namespace framara
