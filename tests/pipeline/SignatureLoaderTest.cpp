#include <gtest/gtest.h>

#include <QImage>

#include "PipelineFixtures.h"
#include "common/UserError.h"
#include "pipeline/SignatureLoader.h"

namespace framara {
namespace {

using testing::PixelAt;
using testing::Rgb;

Rgb Pattern(int x, int y) {
  return {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60), 200};
}

TEST(SignatureLoaderTest, LoadsBitmapsOfEveryDepthIntoThePixelLayout) {
  struct Case {
    const char* name;
    QImage::Format format;
  };
  const Case cases[] = {
      {"24 bits", QImage::Format_RGB888},
      {"8 bits with a palette", QImage::Format_Indexed8},
      {"32 bits with alpha, drawn opaque", QImage::Format_ARGB32},
  };
  testing::TempDir dir;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    QImage source(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        const Rgb colour = Pattern(x, y);
        source.setPixel(x, y, qRgb(colour.Red, colour.Green, colour.Blue));
      }
    }
    QImage stored = source.convertToFormat(row.format);
    if (row.format == QImage::Format_ARGB32) stored.setPixel(0, 0, qRgba(10, 20, 30, 0));
    const std::string path = dir.Path("signature.bmp");
    ASSERT_TRUE(stored.save(QString::fromStdString(path), "BMP"));

    const TPixelBuffer signature = LoadSignature(path);
    ASSERT_EQ(signature.Width, 5);
    ASSERT_EQ(signature.Height, 3);
    const QImage expected =
        QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        const QRgb colour = expected.pixel(x, y);
        EXPECT_EQ(PixelAt(signature, x, y), (Rgb{static_cast<std::uint8_t>(qRed(colour)),
                                                 static_cast<std::uint8_t>(qGreen(colour)),
                                                 static_cast<std::uint8_t>(qBlue(colour))}));
      }
    }
    EXPECT_EQ(PixelAt(signature, 4, 2), Pattern(4, 2));
  }
}

TEST(SignatureLoaderTest, ReportsAMissingOrUnreadableFile) {
  testing::TempDir dir;
  testing::WriteTestJpeg(dir.Path("photo.bmp"), 4, 4, testing::Gradient);
  testing::WriteFileBytes(dir.Path("cut.bmp"), "BM\x46\x00\x00\x00");
  struct Case {
    const char* name;
    std::string path, text;
  };
  const Case cases[] = {
      {"missing", dir.Path("none.bmp"), "Cannot open file " + dir.Path("none.bmp")},
      {"a folder", dir.Path(), "Cannot open file " + dir.Path()},
      {"a JPEG named .bmp", dir.Path("photo.bmp"), "Bitmap image is not valid"},
      {"a header cut short", dir.Path("cut.bmp"), "Bitmap image is not valid"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    try {
      LoadSignature(row.path);
      ADD_FAILURE() << "no error";
    } catch (const UserError& error) {
      EXPECT_EQ(error.what(), row.text);
    }
  }
}

}  // namespace
}  // namespace framara
