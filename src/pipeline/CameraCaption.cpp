#include "pipeline/CameraCaption.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <limits>
#include <optional>

#include "exif/CameraInfo.h"
#include "exif/TextBytes.h"
#include "imaging/PixelBuffer.h"

namespace framara {

namespace {

template <typename... Arguments>
std::string FormatCaption(const char* format, Arguments... arguments) {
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
  if (!(n > lowest - 1.0L && n < highest + 1.0L)) return std::nullopt;
  return static_cast<int>(n);
}

QFont CaptionFont() {
  QFont font(QStringLiteral("sans-serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

}  // namespace

std::string CameraCaptionText(const CameraInfo& info) {
  const std::string model = info.Model.substr(0, info.Model.find('\0'));
  const double exposure = info.ExposureTime;
  const std::optional<int> denominator = ExposureDenominator(exposure);
  std::string text =
      exposure >= 1.0 || !denominator
          ? FormatCaption("%s ( E : %.1f \" , A : %.1f )", model.c_str(), exposure, info.FNumber)
          : FormatCaption("%s ( E : 1/%d \" , A : %.1f )", model.c_str(), *denominator,
                          info.FNumber);
  if (text.size() > kCaptionTextLimit) text.resize(kCaptionTextLimit);
  return text;
}

void DrawCameraCaption(TPixelBuffer& canvas, const CameraInfo& info, const CaptionPlace& place) {
  if (!info.Valid || canvas.Width <= 0 || canvas.Height <= 0) return;
  const QString text = QString::fromUtf8(TextBytesAsUtf8(CameraCaptionText(info)));
  // Wraps the canvas rows in place: the text lands straight in the pixel memory.
  QImage image(canvas.PixelData, canvas.Width, canvas.Height, canvas.RowStride,
               QImage::Format_BGR888);
  QPainter painter(&image);
  painter.setFont(CaptionFont());
  painter.setPen(Qt::black);
  const QFontMetrics metrics = painter.fontMetrics();
  const int x = place.HasSignature && place.LeftAlign
                    ? (place.CanvasWidth - place.Inset) - metrics.horizontalAdvance(text) - 2
                    : place.Inset + 1;
  const int top = place.MarginTop + 3;
  painter.drawText(x, top + metrics.ascent(), text);
}

}  // namespace framara
