#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CaptionGlyph.h"

namespace framara {

// The caption font as fontconfig resolves it and FreeType renders it: the faces fontconfig
// offers for sans-serif at the caption's pixel size, best first, each opened when a character
// first needs it. Not safe to share between threads.
class CaptionRenderer {
 public:
  // The system's font configuration when `configFile` is empty, else that file's.
  CaptionRenderer(const std::string& configFile, int pixelSize);
  ~CaptionRenderer();
  CaptionRenderer(const CaptionRenderer&) = delete;
  CaptionRenderer& operator=(const CaptionRenderer&) = delete;

  // Whether the configuration offers a face at all.
  bool Found() const;
  // The primary face's ascender in whole pixels (0 without a face).
  int Ascent() const;
  // The character's glyph from the first face that covers it, else the primary face's
  // missing-glyph box; an empty glyph without a face.
  CaptionGlyph Render(char32_t point);
  // Every file and folder whose change could change what this renderer resolves or draws:
  // the configuration's files and folders, the font and font cache folders, the user's
  // configuration files that would be read if they existed, the sorted faces' files and the
  // font libraries themselves.
  const std::vector<std::string>& Sources() const { return sources_; }

 private:
  class Faces;

  std::vector<std::string> sources_;
  std::unique_ptr<Faces> faces_;
};

}  // namespace framara
