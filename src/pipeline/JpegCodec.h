#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "imaging/PixelGrid.h"

namespace framara {

// Decodes one JPEG file at full size (fancy upsampling, the library's default DCT) into the
// pixel layout, in colour or as the file's own luminance. Every failure is a UserError:
// "Cannot open file %s" for a file that cannot be opened, "JPEG error #%d" with the library's
// message number for data it rejects, and a size check before any pixel memory is taken.
class JpegDecoder {
 public:
  // Opens the file and reads its header.
  explicit JpegDecoder(const std::string& path);
  ~JpegDecoder();
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  int Width() const;
  int Height() const;

  // Decodes the picture into `target` with its top-left pixel at (x, y). What falls outside
  // the target is clipped; a gray decode fills blue, green and red with the file's own
  // luminance. The target's filler bytes are never touched. Call once.
  void DecodeInto(TPixelGrid& target, int x, int y, bool grayscale);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// Encodes the picture as a baseline sequential JPEG into `stream`: library defaults, then the
// quality (the library keeps it within 1..100) and, when asked, the grayscale colour space.
// No marker beyond the library's own is written. A library error raises "JPEG error #%d".
void EncodeJpeg(const TPixelGrid& picture, std::FILE* stream, int quality, bool grayscale);

}  // namespace framara
