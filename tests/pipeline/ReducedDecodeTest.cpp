// A large reduction decodes the JPEG at a reduced scale before the Lanczos resampler: the
// scaled decode keeps the decoder's row rules, and the result stays within a small error of
// the resampled full decode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "codec/JpegCodec.h"
#include "imaging/Resample.h"
#include "pipeline/AdjustPicture.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"

namespace framara {
namespace {

using testing::Rgb;
using testing::TempDir;
using testing::WriteTestJpeg;

// Broad shapes, edges at many angles and a fine texture, as a photograph has them.
Rgb PhotoLike(int x, int y) {
  const double broad =
      60 * std::sin(x / 41.0 + y / 67.0) + 40 * std::cos(std::hypot(x - 300, y - 200) / 23.0);
  const double texture = 18 * std::sin(x / 2.7 + std::sin(y / 9.0)) * std::cos(y / 3.3);
  const bool disc = std::hypot(x - 700, y - 420) < 150;
  const auto byte = [](double value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
  };
  return {byte(128 + broad + texture + (disc ? 50 : 0)), byte(120 + 0.7 * broad - texture),
          byte(disc ? 60 : 110 + 0.5 * broad)};
}

TPixelBuffer Decode(const std::string& path, int eighths) {
  JpegDecoder decoder(path);
  if (eighths < 8) decoder.ScaleTo(eighths);
  TPixelBuffer picture(decoder.Width(), decoder.Height());
  decoder.DecodeInto(picture, 0, 0, false);
  return picture;
}

TPixelBuffer Resampled(const TPixelGrid& picture, PictureSize target) {
  TPixelBuffer resampled(target.Width, target.Height);
  LanczosResize(picture, resampled);
  return resampled;
}

double Psnr(const TPixelGrid& a, const TPixelGrid& b) {
  double squares = 0;
  for (int y = 0; y < a.Height; ++y) {
    for (int i = 0; i < 3 * a.Width; ++i) {
      const double difference = a.Rows[y][i] - b.Rows[y][i];
      squares += difference * difference;
    }
  }
  const double mean = squares / (3.0 * a.Width * a.Height);
  return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

// Each side is scaled and rounded up; row by row, with rows passed over, the scaled decode
// gives the rows of its whole decode.
TEST(ReducedDecodeTest, ScaledRowsAreThoseOfTheScaledWholeDecode) {
  TempDir dir;
  WriteTestJpeg(dir.Path("colour.jpg"), 201, 131, PhotoLike, 90);
  WriteTestJpeg(dir.Path("gray.jpg"), 201, 131, PhotoLike, 90, true);
  WriteTestJpeg(dir.Path("progressive.jpg"), 201, 131, PhotoLike, 90, false, true);
  for (const char* name : {"colour.jpg", "gray.jpg", "progressive.jpg"}) {
    for (const int eighths : {1, 2, 3, 5, 7}) {
      SCOPED_TRACE(::testing::Message() << name << " at " << eighths << "/8");
      const TPixelBuffer whole = Decode(dir.Path(name), eighths);
      EXPECT_EQ(whole.Width, (201 * eighths + 7) / 8);
      EXPECT_EQ(whole.Height, (131 * eighths + 7) / 8);
      JpegDecoder decoder(dir.Path(name));
      decoder.ScaleTo(eighths);
      ASSERT_EQ(decoder.Width(), whole.Width);
      decoder.StartRows();
      std::vector<std::uint8_t> row(3 * static_cast<std::size_t>(whole.Width));
      for (int y = 0; y < whole.Height; y += 3) {
        decoder.ReadRow(row.data());
        ASSERT_TRUE(std::equal(row.begin(), row.end(), whole.Rows[y])) << "row " << y;
        decoder.SkipRows(2);
      }
      EXPECT_NO_THROW(decoder.FinishRows());
    }
  }
}

// The scale each target takes, from a quarter to seven eighths, against the full decode
// resampled to the same size.
TEST(ReducedDecodeTest, ComesWithinASmallErrorOfTheFullDecode) {
  TempDir dir;
  const std::string path = dir.Path("photo.jpg");
  WriteTestJpeg(path, 1200, 800, PhotoLike, 95);
  const TPixelBuffer full = Decode(path, 8);
  for (const PictureSize target :
       {PictureSize{150, 100}, PictureSize{300, 200}, PictureSize{480, 320}}) {
    SCOPED_TRACE(::testing::Message() << target.Width << " x " << target.Height);
    const int eighths = ReducedDecodeEighths({1200, 800}, target, {});
    ASSERT_LT(eighths, 8);
    const double psnr = Psnr(Resampled(Decode(path, eighths), target), Resampled(full, target));
    EXPECT_GE(psnr, 45.0) << "decoded at " << eighths << "/8";
  }
}

}  // namespace
}  // namespace framara
