#pragma once

#include <optional>
#include <string>

#include "imaging/PixelBuffer.h"
#include "pipeline/ConversionOptions.h"
#include "pipeline/MessageSink.h"

namespace framara {

class CaptionFont;

// What an output carries over from its source besides the pixels, kept only when the
// options ask for it.
struct SourceMetadata {
  std::optional<std::string> IccProfile;   // the colour profile, put together from its chunks
  std::optional<std::string> ExifPayload;  // the source's Exif block, for the camera fields
};

struct FramedPicture {
  TPixelBuffer Canvas{0, 0};
  SourceMetadata Source;
  bool DataEndedEarly = false;  // the source was cut short: its missing part is gray
};

// Decodes the picture at `path`, turns it upright by its EXIF orientation when asked, adjusts
// it when auto resize changes its size, turns it gray when asked and frames it with the bands,
// the margin, the signature and the caption. The file is opened once: the caption's camera
// data, the markers and every decode read the same file. A failed adjustment is reported
// through `messages` and the picture is framed as decoded.
FramedPicture FrameSource(const std::string& path, const ConversionOptions& options,
                          const TPixelBuffer* signature, CaptionFont& font,
                          MessageSink& messages);

}  // namespace framara
