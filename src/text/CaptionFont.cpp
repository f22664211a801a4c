#include "text/CaptionFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Utf8.h"

namespace framara {
namespace {

// One rendered glyph: its advance in 1/64 pixels and its coverage bitmap, placed relative to
// the pen on the baseline.
struct Glyph {
  FT_Pos Advance = 0;
  int Left = 0, Top = 0, Width = 0, Rows = 0;
  std::vector<std::uint8_t> Coverage;  // Width * Rows values, top row first
};

// Whole pixels of a length in 1/64 pixels, halves rounded up.
long long RoundedPixels(long long value) {
  return (value + 32) >> 6;
}

// The coverage of one bitmap row: grey levels scaled to 0..255, or single bits as 0 or 255.
void CopyCoverageRow(const FT_Bitmap& bitmap, const unsigned char* source, std::uint8_t* row) {
  for (unsigned x = 0; x < bitmap.width; ++x) {
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      row[x] = (source[x / 8] >> (7 - x % 8) & 1) != 0 ? 255 : 0;
    } else {
      const unsigned levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
      row[x] = static_cast<std::uint8_t>(source[x] * 255u / levels);
    }
  }
}

Glyph Render(FT_Face face, FT_UInt index) {
  Glyph glyph;
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT) != 0) return glyph;
  const FT_GlyphSlot slot = face->glyph;
  // The outline's own advance, cut to 1/64 pixels, not the one rounded to whole pixels, so that
  // the glyphs keep the spacing the face was designed with.
  glyph.Advance = FT_IS_SCALABLE(face) ? slot->linearHoriAdvance >> 10 : slot->advance.x;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // Colour bitmaps (emoji faces) keep their advance and draw nothing.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
    return glyph;
  }
  glyph.Left = slot->bitmap_left;
  glyph.Top = slot->bitmap_top;
  glyph.Width = static_cast<int>(bitmap.width);
  glyph.Rows = static_cast<int>(bitmap.rows);
  glyph.Coverage.resize(static_cast<std::size_t>(glyph.Width) * glyph.Rows);
  for (int y = 0; y < glyph.Rows; ++y) {
    CopyCoverageRow(bitmap, bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch,
                    glyph.Coverage.data() + static_cast<std::size_t>(y) * glyph.Width);
  }
  return glyph;
}

// Darkens the grid's pixels under the glyph drawn with its pen at (penX, baseline).
void Blend(const Glyph& glyph, TPixelGrid& target, long long penX, long long baseline) {
  for (int row = 0; row < glyph.Rows; ++row) {
    const long long y = baseline - glyph.Top + row;
    if (y < 0 || y >= target.Height) continue;
    const std::uint8_t* coverage =
        glyph.Coverage.data() + static_cast<std::size_t>(row) * glyph.Width;
    for (int column = 0; column < glyph.Width; ++column) {
      const long long x = penX + glyph.Left + column;
      const unsigned alpha = coverage[column];
      if (x < 0 || x >= target.Width || alpha == 0) continue;
      std::uint8_t* pixel = target.Rows[y] + 3 * x;
      for (int channel = 0; channel < 3; ++channel) {
        pixel[channel] =
            static_cast<std::uint8_t>(pixel[channel] - (pixel[channel] * alpha + 127) / 255);
      }
    }
  }
}

}  // namespace

// The faces fontconfig offers for the caption font, best first, each opened in FreeType when
// a character first needs it, and the glyphs rendered so far.
class CaptionFont::Faces {
 public:
  explicit Faces(const std::string& configFile) {
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      return;
    }
    if (!LoadConfig(configFile)) return;
    FcConfig* config = ownConfig_;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, kPixelSize);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Trimmed: a face that adds no character to the ones before it is left out.
    fonts_ = FcFontSort(config, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    if (fonts_ == nullptr) return;
    faces_.resize(static_cast<std::size_t>(fonts_->nfont));
    for (std::size_t i = 0; i < faces_.size() && primary_ == nullptr; ++i) primary_ = FaceAt(i);
  }

  ~Faces() {
    for (const auto& entry : faces_) {
      if (entry.first != nullptr) FT_Done_Face(entry.first);
    }
    if (fonts_ != nullptr) FcFontSetDestroy(fonts_);
    if (ownConfig_ != nullptr) FcConfigDestroy(ownConfig_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }

  Faces(const Faces&) = delete;
  Faces& operator=(const Faces&) = delete;

  bool Found() const { return primary_ != nullptr; }

  // The face's ascender at the caption's size rounded to the nearest pixel, where FreeType's
  // size metrics would round it up.
  int Ascent() const {
    if (primary_ == nullptr) return 0;
    const FT_Size_Metrics& metrics = primary_->size->metrics;
    const FT_Pos ascender = FT_IS_SCALABLE(primary_)
                                ? FT_MulFix(primary_->ascender, metrics.y_scale)
                                : metrics.ascender;
    return static_cast<int>(RoundedPixels(ascender));
  }

  const Glyph& GlyphOf(char32_t point) {
    auto found = glyphs_.find(point);
    if (found == glyphs_.end()) {
      const auto [face, index] = FaceFor(point);
      found = glyphs_.emplace(point, Render(face, index)).first;
    }
    return found->second;
  }

 private:
  // Loads the system's configuration (fontconfig's current one, shared by the process), or
  // the file's own into ownConfig_.
  bool LoadConfig(const std::string& configFile) {
    if (configFile.empty()) return FcInit() == FcTrue;
    ownConfig_ = FcConfigCreate();
    const auto* file = reinterpret_cast<const FcChar8*>(configFile.c_str());
    return ownConfig_ != nullptr && FcConfigParseAndLoad(ownConfig_, file, FcTrue) &&
           FcConfigBuildFonts(ownConfig_);
  }

  // The face of sorted font i at the caption's size, or nullptr when it cannot be used.
  FT_Face FaceAt(std::size_t i) {
    auto& [face, tried] = faces_[i];
    if (tried) return face;
    tried = true;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(fonts_->fonts[i], FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(fonts_->fonts[i], FC_INDEX, 0, &index);
    if (FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &face) != 0) {
      face = nullptr;
    } else if (FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0) {
      FT_Done_Face(face);
      face = nullptr;
    }
    return face;
  }

  // The first face that covers the character, else the primary face's missing-glyph box.
  std::pair<FT_Face, FT_UInt> FaceFor(char32_t point) {
    for (std::size_t i = 0; i < faces_.size(); ++i) {
      FcCharSet* characters = nullptr;
      if (FcPatternGetCharSet(fonts_->fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch ||
          !FcCharSetHasChar(characters, point)) {
        continue;
      }
      const FT_Face face = FaceAt(i);
      const FT_UInt index = face == nullptr ? 0 : FT_Get_Char_Index(face, point);
      if (index != 0) return {face, index};
    }
    return {primary_, FT_Get_Char_Index(primary_, point)};
  }

  FT_Library library_ = nullptr;
  FcConfig* ownConfig_ = nullptr;
  FcFontSet* fonts_ = nullptr;
  std::vector<std::pair<FT_Face, bool>> faces_;  // opened face (or nullptr), and whether tried
  FT_Face primary_ = nullptr;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

CaptionFont::CaptionFont() = default;
CaptionFont::CaptionFont(std::string configFile) : configFile_(std::move(configFile)) {}
CaptionFont::~CaptionFont() = default;

CaptionFont::Faces& CaptionFont::Resolved() {
  if (faces_ == nullptr) faces_ = std::make_unique<Faces>(configFile_);
  return *faces_;
}

bool CaptionFont::Found() {
  const std::lock_guard lock(mutex_);
  return Resolved().Found();
}

int CaptionFont::Ascent() {
  const std::lock_guard lock(mutex_);
  return Resolved().Ascent();
}

int CaptionFont::HorizontalAdvance(std::string_view text) {
  const std::lock_guard lock(mutex_);
  Faces& faces = Resolved();
  if (!faces.Found()) return 0;
  long long width = 0;
  for (const char32_t point : CodePoints(text)) width += faces.GlyphOf(point).Advance;
  return static_cast<int>(RoundedPixels(width));
}

bool CaptionFont::DrawText(TPixelGrid& target, int x, int baseline, std::string_view text) {
  const std::lock_guard lock(mutex_);
  Faces& faces = Resolved();
  if (!faces.Found()) return false;
  long long pen = 0;  // in 1/64 pixels from x
  for (const char32_t point : CodePoints(text)) {
    const Glyph& glyph = faces.GlyphOf(point);
    Blend(glyph, target, x + RoundedPixels(pen), baseline);
    pen += glyph.Advance;
  }
  return true;
}

}  // namespace framara
