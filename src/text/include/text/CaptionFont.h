#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "imaging/PixelGrid.h"

namespace framara {

// The caption's font: the system's sans-serif face at a pixel size of 11, with each character
// that face lacks taken from the next face that has it (Hangul among them). A run creates one
// and uses it for every picture: the fonts are looked up on first use, once, and each glyph
// is rendered once. Safe to share between threads. Text is UTF-8; a byte that is not part of
// a valid sequence counts as one replacement character.
//
// What a run learns (whether there is a face, its ascent, the glyphs drawn) is kept in a cache
// file, framara/caption-font in $XDG_CACHE_HOME (default ~/.cache), together with the state of
// everything the result depends on; a later run whose fingerprint still matches takes its
// glyphs from there without loading the font configuration, and draws the same pixels. The
// file is rewritten when the font goes if the fonts had to be looked up.
class CaptionFont {
 public:
  static constexpr int kPixelSize = 11;

  // The fonts of the system's font configuration.
  CaptionFont();
  // The fonts of the font configuration file at `configFile` instead.
  explicit CaptionFont(std::string configFile);
  ~CaptionFont();
  CaptionFont(const CaptionFont&) = delete;
  CaptionFont& operator=(const CaptionFont&) = delete;

  // Whether the configuration offers a face at all; without one nothing is measured or drawn.
  bool Found();
  // The primary face's ascender above the baseline in whole pixels (0 without a face).
  int Ascent();
  // The width of `text` in pixels: its glyphs' advances in 1/64 pixels summed, then rounded.
  int HorizontalAdvance(std::string_view text);
  // Draws `text` in black with its pen starting at (x, baseline), each glyph at its pen
  // position rounded to a pixel: the glyph's coverage darkens the pixels beneath it and nothing
  // else is touched; what falls outside the grid is clipped, and the rows' filler bytes are
  // never written. False, with nothing drawn, without a face.
  bool DrawText(TPixelGrid& target, int x, int baseline, std::string_view text);

 private:
  class Glyphs;
  Glyphs& Loaded();

  std::string configFile_;
  std::mutex mutex_;
  std::unique_ptr<Glyphs> glyphs_;
};

}  // namespace framara
