/*
 * Checks which chroma sampling factors a setting and a quality give, and what those factors do to
 * real pixels. The first test compares the choice alone. The second encodes a striped picture in
 * memory with the chosen factors, decodes it through MiddleRowPixel and measures how far the
 * stripe's colour has moved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec/ChromaSampling.h"
#include "support/MemoryJpeg.h"

namespace framara {
namespace {

TEST(ChromaSamplingTest, SettingAndQualityChooseTheFactors) {
  constexpr ChromaSampling full{1, 1};
  constexpr ChromaSampling half{2, 2};
  struct Case {
    const char* name;
    const char* setting;
    int quality;
    ChromaSampling expected;
  };
  // The auto rows pin the switch between 89 and 90, while 420 and 444 ignore quality. The 422 row
  // gives halved colour through the auto rule, since 60 is below 90.
  const Case cases[] = {
      {"auto at 95 keeps full colour", "auto", 95, full},
      {"auto at exactly 90 keeps full colour", "auto", 90, full},
      {"auto at 89 halves colour", "auto", 89, half},
      {"auto at 0 halves colour", "auto", 0, half},
      {"auto at 100 keeps full colour", "auto", 100, full},
      {"420 at 95 halves colour", "420", 95, half},
      {"420 at 50 halves colour", "420", 50, half},
      {"444 at 95 keeps full colour", "444", 95, full},
      {"444 at 10 keeps full colour", "444", 10, full},
      {"an empty text reads as auto", "", 95, full},
      {"an unknown text reads as auto", "422", 60, half},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChromaSamplingFor(c.setting, c.quality), c.expected);
  }
}

// The red, green and blue of column x of the middle row of a colour JPEG.
std::vector<int> MiddleRowPixel(const std::string& jpeg, int x) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
  jpeg_read_header(&info, TRUE);
  // Set between reading the header, which fills in a default, and starting decompression, which
  // fixes the output format; the three bytes per pixel below rely on it.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  std::vector<std::uint8_t> row(3 * info.output_width);
  std::vector<int> pixel;
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows = row.data();
    // Taken before the read because jpeg_read_scanlines advances output_scanline; with 16 rows,
    // row 8 is kept. The loop still reads the rest, as jpeg_finish_decompress expects all rows
    // consumed.
    const bool middle = info.output_scanline == info.output_height / 2;
    jpeg_read_scanlines(&info, &rows, 1);
    if (middle) pixel = {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return pixel;
}

// A 1 px blue band beside red at quality 95, at the odd column where 2 x 2 subsampling mixes
// it with its red neighbour: the sampling that auto picks keeps its colour within a few
// levels, the library's default does not.
TEST(ChromaSamplingTest, AutoKeepsAOnePixelBandBlueAtQuality95) {
  // Halved sampling pairs columns 14 and 15, so the blue column shares its chroma sample with a
  // red one.
  constexpr int kWidth = 32, kHeight = 16, kBand = 15;
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool band = x == kBand;
      rgb.insert(rgb.end(), {std::uint8_t(band ? 0 : 255), 0, std::uint8_t(band ? 255 : 0)});
    }
  }
  const auto bandError = [&](ChromaSampling sampling) {
    EXPECT_EQ(sampling.Horizontal, sampling.Vertical);
    const std::vector<int> pixel =
        MiddleRowPixel(testing::EncodeMemoryJpeg(kWidth, kHeight, 3, JCS_RGB, JCS_YCbCr, rgb, 95,
                                                 {sampling.Horizontal, sampling.Vertical}),
                       kBand);
    // The worst channel's distance from pure blue (0, 0, 255) counts, so errors in different
    // channels cannot cancel out.
    return std::max({std::abs(pixel[0] - 0), std::abs(pixel[1] - 0), std::abs(pixel[2] - 255)});
  };
  EXPECT_LE(bandError(ChromaSamplingFor("auto", 95)), 8);
  // Averaging blue's Cr of about 107 with red's 255 gives 181, so the band's red decodes to about
  // 29 + 1.402 x 53 = 103 instead of 0, well past 40.
  EXPECT_GT(bandError(ChromaSamplingFor("420", 95)), 40);
}

}  // namespace
}  // namespace framara
