/*
 * Checks the conversion from CMYK samples to screen colours at three levels: single pixels, a row
 * of bytes, and whole JPEG files. The file test encodes a flat patch in memory, has libjpeg decode
 * it to CMYK, picks the ink convention from the saved markers and converts row by row. Its
 * expected colour comes from the same pixel function that the first test pins to literal values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "codec/ColourConversion.h"
#include "codec/JpegMarkers.h"
#include "support/MemoryJpeg.h"

namespace framara {
namespace {

struct Rgb {
  int Red, Green, Blue;
  bool operator==(const Rgb&) const = default;
};

// Widens the pixel's channels to int, so a failed comparison shows numbers rather than characters.
Rgb Colour(const TPixel& pixel) {
  return {pixel.Red, pixel.Green, pixel.Blue};
}

TEST(ColourConversionTest, InksMultiplyInBothConventions) {
  struct Case {
    const char* name;
    std::uint8_t c, m, y, k;
    CmykConvention convention;
    Rgb expected;
  };
  using enum CmykConvention;
  // Inverted samples hold the light left over, so each channel is its ink times black over 255,
  // rounded: 128 x 200 / 255 = 100.4 gives 100, and 1 x 128 / 255 = 0.502 gives 1. Plain samples
  // are first subtracted from 255, so 127 and 55 become the same 128 and 200.
  const Case cases[] = {
      {"inverted: no ink is white", 255, 255, 255, 255, Inverted, {255, 255, 255}},
      {"inverted: full black is black", 255, 255, 255, 0, Inverted, {0, 0, 0}},
      {"inverted: full cyan", 0, 255, 255, 255, Inverted, {0, 255, 255}},
      {"inverted: a mixed ink", 128, 255, 64, 200, Inverted, {100, 200, 50}},
      {"inverted: 0.502 rounds up", 1, 127, 255, 128, Inverted, {1, 64, 128}},
      {"plain: no ink is white", 0, 0, 0, 0, Plain, {255, 255, 255}},
      {"plain: full black is black", 0, 0, 0, 255, Plain, {0, 0, 0}},
      {"plain: full magenta", 0, 255, 0, 0, Plain, {255, 0, 255}},
      {"plain: the same mixed ink", 127, 0, 191, 55, Plain, {100, 200, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Colour(CmykToPixel(c.c, c.m, c.y, c.k, c.convention)), c.expected);
  }
}

TEST(ColourConversionTest, ARowBecomesBlueGreenRedPixels) {
  // Three CMYK pixels go in but the output span has room for two, so the 9s must be ignored and
  // the trailing 0xA5 left untouched.
  const std::vector<std::uint8_t> cmyk = {0, 255, 255, 255, 128, 255, 64, 200, 9, 9, 9, 9};
  std::vector<std::uint8_t> bgr(7, 0xA5);  // two pixels and one byte that must stay
  CmykRowToBgr(cmyk, std::span(bgr).first(6), CmykConvention::Inverted);
  EXPECT_EQ(bgr, (std::vector<std::uint8_t>{255, 255, 0, 50, 200, 100, 0xA5}));
}

// A flat CMYK or YCCK patch written by libjpeg with its Adobe marker, decoded as CMYK and
// converted by the convention its markers call for.
struct DecodedPatch {
  J_COLOR_SPACE FileSpace = JCS_UNKNOWN;
  bool Inverted = false;
  std::vector<Rgb> Pixels;
};

DecodedPatch DecodeAsCmyk(const std::string& jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
  // Markers are kept only if this is asked for before the header is read; otherwise the list below
  // stays empty.
  jpeg_save_markers(&info, JPEG_APP0 + 14, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  std::vector<JpegMarker> markers;
  for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
    markers.push_back({m->marker, {reinterpret_cast<const char*>(m->data), m->data_length}});
  }
  DecodedPatch patch;
  patch.FileSpace = info.jpeg_color_space;
  patch.Inverted = UsesInvertedCmyk(markers);
  // Set after the header, which fills in a default output space, and before decompression starts.
  // For YCCK files libjpeg then converts to CMYK itself, but leaves any inversion in place.
  info.out_color_space = JCS_CMYK;
  jpeg_start_decompress(&info);
  std::vector<std::uint8_t> cmyk(4 * info.output_width), bgr(3 * info.output_width);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = cmyk.data();
    jpeg_read_scanlines(&info, &row, 1);
    CmykRowToBgr(cmyk, bgr, patch.Inverted ? CmykConvention::Inverted : CmykConvention::Plain);
    for (std::size_t x = 0; x < info.output_width; ++x) {
      // The row holds blue first, so the indices run backwards to fill red, green, blue.
      patch.Pixels.push_back({bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]});
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return patch;
}

TEST(ColourConversionTest, CmykAndYcckFilesFromPrintSoftwareDecodeToTheirColours) {
  // Inverted samples as print software stores them: a dark orange.
  const std::uint8_t ink[4] = {230, 120, 40, 200};
  const Rgb expected =
      Colour(CmykToPixel(ink[0], ink[1], ink[2], ink[3], CmykConvention::Inverted));
  // Red is 230 x 200 / 255 = 180.4, green 94.1 and blue 31.4.
  ASSERT_EQ(expected, (Rgb{180, 94, 31}));
  std::vector<std::uint8_t> patch;
  for (int i = 0; i < 16 * 16; ++i) patch.insert(patch.end(), ink, ink + 4);
  for (const J_COLOR_SPACE space : {JCS_CMYK, JCS_YCCK}) {
    SCOPED_TRACE(space == JCS_CMYK ? "CMYK" : "YCCK");
    const DecodedPatch decoded =
        DecodeAsCmyk(testing::EncodeMemoryJpeg(16, 16, 4, JCS_CMYK, space, patch, 95));
    EXPECT_EQ(decoded.FileSpace, space);
    EXPECT_TRUE(decoded.Inverted);
    ASSERT_EQ(decoded.Pixels.size(), 256u);
    int worst = 0;
    for (const Rgb& pixel : decoded.Pixels) {
      worst =
          std::max({worst, std::abs(pixel.Red - expected.Red),
                    std::abs(pixel.Green - expected.Green), std::abs(pixel.Blue - expected.Blue)});
    }
    // JPEG coding is lossy, so the largest difference in any channel may reach 3 levels.
    EXPECT_LE(worst, 3);
  }
}

}  // namespace
}  // namespace framara
