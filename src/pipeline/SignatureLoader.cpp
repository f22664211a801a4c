/*
 * Reads a bitmap file into a pixel buffer of three bytes per pixel, blue first; a file that cannot
 * be opened or decoded raises a UserError.
 */
#include "pipeline/SignatureLoader.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstring>

#include "common/UserError.h"
#include "codec/PictureLimits.h"

namespace framara {

TPixelBuffer LoadSignature(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) throw UserError(Message::CannotOpenFile, path);
  QImageReader reader(&file, "BMP");
  QImage image = reader.read();
  if (image.isNull()) throw UserError(Message::BitmapNotValid, std::string_view{});
  RequireFramableSize(image.width(), image.height());
  // Drawn opaque: an alpha channel is dropped, not blended.
  image = image.convertToFormat(QImage::Format_BGR888);
  TPixelBuffer signature(image.width(), image.height());
  for (int y = 0; y < signature.Height; ++y) {
    // Copied row by row because QImage pads its lines to 4 bytes: at width 5, 15 of 16 bytes are
    // taken.
    std::memcpy(signature.Rows[y], image.constScanLine(y),
                3 * static_cast<std::size_t>(signature.Width));
  }
  return signature;
}

}  // namespace framara
