#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "codec/JpegCodec.h"
#include "common/RegularFile.h"
#include "imaging/PixelBuffer.h"
#include "pipeline/AdjustPicture.h"
#include "pipeline/CameraCaption.h"
#include "pipeline/ConversionOptions.h"
#include "pipeline/FramePicture.h"
#include "pipeline/MemoryBudget.h"
#include "pipeline/MessageSink.h"

namespace framara {

class CaptionFont;

// What an output carries over from its source besides the pixels, kept only when the
// options ask for it.
struct SourceMetadata {
  std::optional<std::string> IccProfile;   // the profile that describes the output's colours
  std::optional<std::string> ExifPayload;  // the source's Exif block, for the camera fields
};

// The steps of the adjustment the options ask for.
AdjustSteps StepsOf(const ConversionOptions& options);

// The size auto resize brings the picture to, or none when the picture keeps its own. A
// fixed width of zero or below gives a size no picture can have; such a picture keeps its own
// size rather than failing the run. A size beyond the picture limit goes on to the adjustment,
// which reports it as its failure and leaves the picture as decoded.
std::optional<PictureSize> AdjustTarget(PictureSize picture, const ConversionOptions& options);

// The size of a picture stored at `stored` size, or of `decoder`'s picture, as a viewer shows
// it under `orientation`.
PictureSize UprightSize(PictureSize stored, int orientation);
PictureSize UprightSize(const JpegDecoder& decoder, int orientation);
// The picture of `decoder`, not yet started, decoded whole and turned upright.
TPixelBuffer DecodeWholeUpright(JpegDecoder& decoder, int orientation);

// The scale in eighths (ReducedDecodeEighths) at which a picture of `upright` size is decoded
// for its resize to `target` under `options`; 8 for the full size.
int ReducedScaleFor(PictureSize upright, PictureSize target, const ConversionOptions& options);
// Sets `decoder`, not yet started, to that scale.
void ScaleForTarget(JpegDecoder& decoder, PictureSize upright, PictureSize target,
                    const ConversionOptions& options);

// A whole picture adjusted to `target` by the options' filters, or none when the adjustment
// failed; its failure names the picture's `path`. An error that escapes the adjustment itself
// is reported with the run's own text.
std::optional<TPixelBuffer> AdjustWhole(TPixelBuffer& picture, PictureSize target,
                                        const ConversionOptions& options, std::string_view path,
                                        MessageSink& messages);

// One source picture on its way to its framed canvas. The file is opened once: the caption's
// camera data, the markers and every decode read the same file. The picture is turned upright
// by its EXIF orientation when asked, adjusted when auto resize changes its size, and turned
// gray when asked; a failed adjustment is reported through `messages` and the picture is
// framed as decoded. A picture that is turned or adjusted is held whole from the start; any
// other one is decoded straight into the canvas rows as they are made, so that neither it nor
// its canvas is ever held whole.
//
// The canvas rows are made from the top, a few at a time: each window of rows first blank
// (PaintBlankRows), then PaintRows, then the next window; Finish once every row is made. The
// options, the signature and the font stay the caller's and must outlive the frame.
class SourceFrame {
 public:
  // Raises a UserError for a source it cannot read and for a canvas size of zero or below or
  // beyond the picture limit. With a turn of a memory budget, the frame takes its share (as
  // Turn::Take does, waiting for others) once the header is read, before any pixel memory,
  // and holds it while it lives.
  SourceFrame(const std::string& path, const ConversionOptions& options,
              const TPixelBuffer* signature, CaptionFont& font, MessageSink& messages,
              MemoryBudget::Turn* memoryTurn = nullptr);
  SourceFrame(const SourceFrame&) = delete;
  SourceFrame& operator=(const SourceFrame&) = delete;

  const FrameLayout& Layout() const { return layout_; }
  const SourceMetadata& Source() const { return source_; }
  // Whether PaintRows decodes: the work of making the rows is then the decoder's.
  bool DecodesRows() const { return !held_; }

  // Paints canvas rows [top, top + rows.Height), given blank, with the picture and the frame.
  void PaintRows(TPixelGrid& rows, std::int64_t top);
  // Ends the decode once the rows are made: the file is then checked to its end, as a whole
  // decode checks it, unless the canvas ended before the picture did.
  void Finish();
  // What the decoder warned of, as a sentence naming the source (JpegDecoder::Warning), or
  // empty; known after Finish.
  const std::string& DecodeWarning() const { return decodeWarning_; }

 private:
  void DecodeRows(TPixelGrid& rows, std::int64_t top);

  const ConversionOptions& options_;
  const TPixelBuffer* signature_;
  MemoryBudget::Lease memory_;  // given back once everything below has gone
  FileHandle file_;
  Caption caption_;
  SourceMetadata source_;
  std::optional<JpegDecoder> decoder_;
  std::optional<TPixelBuffer> held_;
  FrameLayout layout_;
  std::int64_t nextDecodedRow_ = 0;
  std::string decodeWarning_;
};

struct FramedPicture {
  TPixelBuffer Canvas{0, 0};
  SourceMetadata Source;
  std::string DecodeWarning;  // the decoder's warning about the source, or empty
};

// The whole framed canvas of the picture at `path`, as SourceFrame makes it. The run never
// holds a canvas whole: this is the whole-canvas path the tests compare the row-by-row files
// and the preview against.
FramedPicture FrameSource(const std::string& path, const ConversionOptions& options,
                          const TPixelBuffer* signature, CaptionFont& font, MessageSink& messages);

}  // namespace framara
