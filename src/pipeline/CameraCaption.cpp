#include "pipeline/CameraCaption.h"

#include <cstdio>
#include <limits>
#include <optional>

#include "exif/CameraInfo.h"
#include "exif/TextBytes.h"
#include "imaging/PixelBuffer.h"
#include "text/CaptionFont.h"

namespace framara {

namespace {

template <typename... Arguments>
std::string FormatCaption(const char* format, Arguments... arguments) {
  // The first call only measures; the second writes, its terminator landing on the string's own. A
  // negative length yields empty text.
  const int length = std::snprintf(nullptr, 0, format, arguments...);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, format, arguments...);
  return text;
}

// n of "1/n": 1 / E + 0.5 in extended precision, truncated toward zero; none when it has no
// 32-bit value (E exactly 0 among them).
std::optional<int> ExposureDenominator(double exposure) {
  if (exposure == 0.0) return std::nullopt;
  const long double n = 1.0L / static_cast<long double>(exposure) + 0.5L;
  constexpr long double lowest = std::numeric_limits<int>::min();
  constexpr long double highest = std::numeric_limits<int>::max();
  // Truncation brings anything strictly between these bounds into int range; the negated test also
  // rejects NaN. An exposure of 0.004 gives 250.5, hence 250.
  if (!(n > lowest - 1.0L && n < highest + 1.0L)) return std::nullopt;
  return static_cast<int>(n);
}

// Exposures up to this print as 1/n, longer ones in seconds with one decimal, as exiftool
// prints them: 1/4 s itself, and a stored fraction a hair above it, stays "1/4" rather than
// "0.2" or "0.3".
constexpr double kLongestFractionExposure = 0.25001;

// The model up to its first zero byte, without the blanks some cameras pad it with.
std::string ModelText(const std::string& model) {
  std::string text = model.substr(0, model.find('\0'));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// "E : 1/n \"", or the seconds with one decimal for long exposures and those without an n.
std::string ExposurePart(double exposure) {
  const std::optional<int> denominator = ExposureDenominator(exposure);
  return exposure >= kLongestFractionExposure || !denominator
             ? FormatCaption("E : %.1f \"", exposure)
             : FormatCaption("E : 1/%d \"", *denominator);
}

}  // namespace

std::optional<std::string> CameraCaptionText(const CameraInfo& info) {
  if (!info.Valid || (!info.ExposureTime && !info.FNumber)) return std::nullopt;
  std::string text = ModelText(info.Model) + " ( ";
  if (info.ExposureTime) text += ExposurePart(*info.ExposureTime);
  if (info.ExposureTime && info.FNumber) text += " , ";
  if (info.FNumber) text += FormatCaption("A : %.1f", *info.FNumber);
  text += " )";
  if (text.size() > kCaptionTextLimit) text.resize(kCaptionTextLimit);
  return text;
}

void DrawCameraCaption(TPixelGrid& canvas, const Caption& caption, const CaptionPlace& place) {
  if (!caption.Font || canvas.Width <= 0 || canvas.Height <= 0) return;
  const std::optional<std::string> line = CameraCaptionText(caption.Camera);
  if (!line) return;
  CaptionFont& font = *caption.Font;
  const std::string text = TextBytesAsUtf8(*line);
  const int x = place.HasSignature && place.LeftAlign
                    ? (place.CanvasWidth - place.Inset) - font.HorizontalAdvance(text) - 2
                    : place.Inset + 1;
  const int top = place.MarginTop + 3;
  font.DrawText(canvas, x, top + font.Ascent(), text);
}

}  // namespace framara
