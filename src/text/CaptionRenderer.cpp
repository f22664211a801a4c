#include "CaptionRenderer.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <utility>

#include "FontPattern.h"

namespace framara {
namespace {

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

CaptionGlyph RenderGlyph(FT_Face face, FT_UInt index) {
  CaptionGlyph glyph;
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

void AppendAll(std::vector<std::string>& paths, FcStrList* list) {
  if (list == nullptr) return;
  while (const FcChar8* path = FcStrListNext(list)) {
    paths.emplace_back(reinterpret_cast<const char*>(path));
  }
  FcStrListDone(list);
}

// The user's configuration files fontconfig reads when they exist: made later, they change
// the configuration without touching any file it read.
void AppendUserConfigFiles(std::vector<std::string>& paths) {
  const char* home = std::getenv("HOME");
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  std::string xdg = configHome != nullptr && *configHome != '\0' ? configHome : "";
  if (xdg.empty() && home != nullptr) xdg = std::string(home) + "/.config";
  if (!xdg.empty()) {
    paths.push_back(xdg + "/fontconfig/fonts.conf");
    paths.push_back(xdg + "/fontconfig/conf.d");
  }
  if (home != nullptr) {
    paths.push_back(std::string(home) + "/.fonts.conf");
    paths.push_back(std::string(home) + "/.fonts.conf.d");
  }
}

// The file of the shared library that holds `symbol`, if it is one.
void AppendLibraryOf(std::vector<std::string>& paths, const void* symbol) {
  Dl_info info{};
  if (dladdr(symbol, &info) != 0 && info.dli_fname != nullptr && *info.dli_fname == '/') {
    paths.emplace_back(info.dli_fname);
  }
}

}  // namespace

// The faces fontconfig offers for the caption font, best first, each opened in FreeType when
// a character first needs it.
class CaptionRenderer::Faces {
 public:
  Faces(const std::string& configFile, int pixelSize) : pixelSize_(pixelSize) {
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      return;
    }
    if (!LoadConfig(configFile)) return;
    FcPattern* pattern = SubstitutedPattern(ownConfig_, "sans-serif", pixelSize_);
    if (pattern == nullptr) return;
    FcResult result = FcResultNoMatch;
    // Trimmed: a face that adds no character to the ones before it is left out.
    fonts_ = FcFontSort(ownConfig_, pattern, FcTrue, nullptr, &result);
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

  CaptionGlyph Render(char32_t point) {
    if (primary_ == nullptr) return {};
    const auto [face, index] = FaceFor(point);
    return RenderGlyph(face, index);
  }

  // What the configuration read and scanned (see CaptionRenderer::Sources).
  std::vector<std::string> Sources() const {
    std::vector<std::string> paths;
    // The current configuration, which FcInit made, is not ours to hold.
    FcConfig* config = ownConfig_ != nullptr ? ownConfig_ : FcConfigGetCurrent();
    if (config != nullptr) {
      AppendAll(paths, FcConfigGetConfigFiles(config));
      AppendAll(paths, FcConfigGetFontDirs(config));
      AppendAll(paths, FcConfigGetCacheDirs(config));
    }
    AppendUserConfigFiles(paths);
    for (int i = 0; fonts_ != nullptr && i < fonts_->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(fonts_->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
        paths.emplace_back(reinterpret_cast<const char*>(file));
      }
    }
    AppendLibraryOf(paths, reinterpret_cast<const void*>(&FT_Init_FreeType));
    AppendLibraryOf(paths, reinterpret_cast<const void*>(&FcInit));
    return paths;
  }

 private:
  // Loads the system's configuration (fontconfig's current one, shared by the process, left
  // as ownConfig_ == nullptr), or the file's own into ownConfig_.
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
    } else if (FT_Set_Pixel_Sizes(face, 0, pixelSize_) != 0) {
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

  int pixelSize_;
  FT_Library library_ = nullptr;
  FcConfig* ownConfig_ = nullptr;
  FcFontSet* fonts_ = nullptr;
  std::vector<std::pair<FT_Face, bool>> faces_;  // opened face (or nullptr), and whether tried
  FT_Face primary_ = nullptr;
};

CaptionRenderer::CaptionRenderer(const std::string& configFile, int pixelSize)
    : faces_(std::make_unique<Faces>(configFile, pixelSize)) {
  sources_ = faces_->Sources();
}

CaptionRenderer::~CaptionRenderer() = default;

bool CaptionRenderer::Found() const {
  return faces_->Found();
}

int CaptionRenderer::Ascent() const {
  return faces_->Ascent();
}

CaptionGlyph CaptionRenderer::Render(char32_t point) {
  return faces_->Render(point);
}

}  // namespace framara
