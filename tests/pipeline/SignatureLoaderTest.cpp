/*
 * Checks LoadSignature, which turns a bitmap file into a TPixelBuffer, against bitmaps the tests
 * write to a temporary folder. Ordinary bitmaps are saved through QImage and read back by both the
 * loader and Qt, so the two readings can be compared pixel by pixel. A bitmap with alpha is built
 * byte by byte instead. Files that cannot be loaded must raise a UserError with an exact text.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "PipelineFixtures.h"
#include "common/UserError.h"
#include "pipeline/SignatureLoader.h"

namespace framara {
namespace {

using testing::PixelAt;
using testing::Rgb;

// Gives the 5 x 3 pixels different colours, so a swapped row or column shows. The largest values,
// 4 * 40 = 160 and 2 * 60 = 120, fit a byte, and 15 colours fit a palette of 256.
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
  };
  testing::TempDir dir;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // At width 5 a row takes 15 bytes in 24 bits and 5 in 8 bits. Bitmap rows are padded to a
    // multiple of 4, so the loader has to step over 1 and 3 filler bytes.
    QImage source(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        const Rgb colour = Pattern(x, y);
        source.setPixel(x, y, qRgb(colour.Red, colour.Green, colour.Blue));
      }
    }
    QImage stored = source.convertToFormat(row.format);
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
    // Compares with the source itself, not with Qt's reading: (160, 120, 200). A picture upside
    // down would have green 0 here.
    EXPECT_EQ(PixelAt(signature, 4, 2), Pattern(4, 2));
  }
}

// A 32-bit bitmap with an alpha mask (the image library itself writes only 24 bits), two
// pixels wide: one fully transparent, one half transparent.
std::string BitmapWithAlpha() {
  std::string bytes;
  // Appends the low bytes of the value, lowest first, as bitmap headers store them: the pixel
  // offset 14 + 124 = 138 becomes 8A 00 00 00.
  auto put = [&bytes](std::uint32_t value, int size) {
    for (int at = 0; at < size; ++at) bytes += static_cast<char>(value >> (8 * at) & 0xFF);
  };
  const std::uint32_t headerSize = 124, pixelOffset = 14 + headerSize, pixelBytes = 8;
  bytes += "BM";
  put(pixelOffset + pixelBytes, 4);
  put(0, 4);
  put(pixelOffset, 4);
  put(headerSize, 4);
  put(2, 4);  // width
  put(1, 4);  // height
  put(1, 2);
  put(32, 2);
  put(3, 4);  // bit fields
  put(pixelBytes, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) put(mask, 4);
  put(0x73524742, 4);              // sRGB
  bytes.append(36 + 3 * 4, '\0');  // end points and gamma
  put(4, 4);                       // rendering intent
  bytes.append(3 * 4, '\0');       // no profile
  // Blue, green, red and alpha of each pixel.
  bytes += std::string("\x1e\x14\x0a\x00\x32\x64\xc8\x80", 8);
  return bytes;
}

TEST(SignatureLoaderTest, DrawsABitmapWithAlphaOpaque) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir.Path("alpha.bmp"), BitmapWithAlpha());
  // Makes sure Qt sees the alpha channel; without one, the colour checks below would pass without
  // testing anything about alpha.
  ASSERT_TRUE(QImage(QString::fromStdString(dir.Path("alpha.bmp"))).hasAlphaChannel());
  const TPixelBuffer signature = LoadSignature(dir.Path("alpha.bmp"));
  ASSERT_EQ(signature.Width, 2);
  EXPECT_EQ(PixelAt(signature, 0, 0), (Rgb{10, 20, 30})) << "not blended to black";
  // The stored colour unchanged; blending alpha 0x80 over black would roughly halve it to (100,
  // 50, 25).
  EXPECT_EQ(PixelAt(signature, 1, 0), (Rgb{200, 100, 50}));
}

TEST(SignatureLoaderTest, ReportsAMissingOrUnreadableFile) {
  testing::TempDir dir;
  testing::WriteTestJpeg(dir.Path("photo.bmp"), 4, 4, testing::Gradient);
  testing::WriteFileBytes(dir.Path("cut.bmp"), "BM\x46\x00\x00\x00");
  struct Case {
    const char* name;
    std::string path, text;
  };
  // The first two paths cannot be opened as files, and their message names the path. The other two
  // open but hold no usable bitmap, whatever their extension says.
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
