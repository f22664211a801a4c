#include "text/CaptionFont.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "CaptionFontCache.h"
#include "CaptionRenderer.h"
#include "Utf8.h"

namespace framara {
namespace {

// Darkens the grid's pixels under the glyph drawn with its pen at (penX, baseline).
void Blend(const CaptionGlyph& glyph, TPixelGrid& target, long long penX, long long baseline) {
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

// The font's face, ascent and glyphs: from the cache file when it is current, else from the
// renderer, which is only made when something is missing there. Whatever the renderer was
// needed for goes back to the cache file when the font goes.
class CaptionFont::Glyphs {
 public:
  explicit Glyphs(const std::string& configFile)
      : configFile_(configFile), cachePath_(CaptionFontCachePath()) {
    if (!cachePath_.empty()) {
      std::optional<CaptionFontRecord> cached =
          LoadCaptionFontRecord(cachePath_, configFile_, kPixelSize);
      if (cached) {
        record_ = std::move(*cached);
        return;
      }
    }
    Resolve();
  }

  ~Glyphs() {
    if (renderer_ != nullptr && stored_ && !cachePath_.empty()) {
      StoreCaptionFontRecord(cachePath_, record_);
    }
  }

  Glyphs(const Glyphs&) = delete;
  Glyphs& operator=(const Glyphs&) = delete;

  bool Found() const { return record_.Found; }
  int Ascent() const { return record_.Ascent; }

  const CaptionGlyph& Of(char32_t point) {
    auto found = record_.Glyphs.find(point);
    if (found == record_.Glyphs.end()) {
      found = record_.Glyphs.emplace(point, Resolve().Render(point)).first;
    }
    return found->second;
  }

 private:
  // The renderer, made on first need. Its fingerprint is taken at once, before any glyph is
  // rendered; glyphs read from the cache join it only under the same fingerprint, else the
  // configuration changed during the run and nothing is stored.
  CaptionRenderer& Resolve() {
    if (renderer_ == nullptr) {
      renderer_ = std::make_unique<CaptionRenderer>(configFile_, kPixelSize);
      CaptionFontFingerprint fingerprint =
          CurrentFingerprint(configFile_, kPixelSize, renderer_->Sources());
      stored_ = record_.Glyphs.empty() || fingerprint == record_.Fingerprint;
      record_.Fingerprint = std::move(fingerprint);
      record_.Found = renderer_->Found();
      record_.Ascent = renderer_->Ascent();
    }
    return *renderer_;
  }

  std::string configFile_;
  std::string cachePath_;
  CaptionFontRecord record_;
  std::unique_ptr<CaptionRenderer> renderer_;
  bool stored_ = false;  // whether the record goes to the cache file at the end
};

CaptionFont::CaptionFont() = default;
CaptionFont::CaptionFont(std::string configFile) : configFile_(std::move(configFile)) {}
CaptionFont::~CaptionFont() = default;

CaptionFont::Glyphs& CaptionFont::Loaded() {
  if (glyphs_ == nullptr) glyphs_ = std::make_unique<Glyphs>(configFile_);
  return *glyphs_;
}

bool CaptionFont::Found() {
  const std::lock_guard lock(mutex_);
  return Loaded().Found();
}

int CaptionFont::Ascent() {
  const std::lock_guard lock(mutex_);
  return Loaded().Ascent();
}

int CaptionFont::HorizontalAdvance(std::string_view text) {
  const std::lock_guard lock(mutex_);
  Glyphs& glyphs = Loaded();
  if (!glyphs.Found()) return 0;
  long long width = 0;
  for (const char32_t point : CodePoints(text)) width += glyphs.Of(point).Advance;
  return static_cast<int>(RoundedPixels(width));
}

bool CaptionFont::DrawText(TPixelGrid& target, int x, int baseline, std::string_view text) {
  const std::lock_guard lock(mutex_);
  Glyphs& glyphs = Loaded();
  if (!glyphs.Found()) return false;
  long long pen = 0;  // in 1/64 pixels from x
  for (const char32_t point : CodePoints(text)) {
    const CaptionGlyph& glyph = glyphs.Of(point);
    Blend(glyph, target, x + RoundedPixels(pen), baseline);
    pen += glyph.Advance;
  }
  return true;
}

}  // namespace framara
