// A picture decoded upright band by band holds the bytes of a whole decode turned afterwards.
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/JpegCodec.h"
#include "imaging/Orientation.h"
#include "pipeline/UprightDecode.h"
#include "support/MemoryJpeg.h"
#include "support/Pictures.h"
#include "support/TempDir.h"

namespace framara {
namespace {

// Each sample is computed from its running index, so that a pixel landing in the wrong place tends
// to show in the bytes. In a gray picture 29 wide, sample 1 is 37 + 0 + 7 = 44, and sample 30,
// right below it, is 1110 + 91 + 7 = 1208, which & 0xFF makes 184.
std::string DetailedJpeg(int width, int height, bool gray, bool progressive) {
  const int components = gray ? 1 : 3;
  std::vector<std::uint8_t> pixels;
  for (int i = 0; i < width * height * components; ++i) {
    pixels.push_back(static_cast<std::uint8_t>((i * 37 + (i / width) * 91 + i % 29 * 7) & 0xFF));
  }
  testing::MemoryJpegStorage storage;
  storage.Progressive = progressive;
  return testing::EncodeMemoryJpeg(width, height, components, gray ? JCS_GRAYSCALE : JCS_RGB,
                                   gray ? JCS_GRAYSCALE : JCS_YCbCr, pixels, 90, storage);
}

// The functions below fill this by position, so the order of the fields matters: Width and Height
// are both int and would change places without a compile error.
struct Decoded {
  std::vector<std::uint8_t> Memory;
  int Width = 0, Height = 0;
  std::string Warning;
};

// The whole decode turned by TurnUpright: the way a turned picture was once made.
Decoded WholeThenTurned(const std::string& path, int orientation) {
  JpegDecoder decoder(path);
  TPixelBuffer decoded(decoder.Width(), decoder.Height());
  decoder.DecodeInto(decoded, 0, 0, false);
  const TPixelBuffer upright = TurnUpright(decoded, orientation);
  // Warning is read after the decode, since a cut in the picture data is met only while the rows
  // are read.
  return {testing::Memory(upright), upright.Width, upright.Height, decoder.Warning()};
}

Decoded BandByBand(const std::string& path, int orientation) {
  JpegDecoder decoder(path);
  const TPixelBuffer upright = DecodeUpright(decoder, orientation);
  return {testing::Memory(upright), upright.Width, upright.Height, decoder.Warning()};
}

TEST(UprightDecodeTest, EveryOrientationGivesTheBytesOfTheWholeDecodeTurned) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::string tall = DetailedJpeg(45, 150, false, false);
  // No side is a multiple of 8, so each picture ends in partly used 8 x 8 blocks at its right and
  // bottom, and a turn can bring those edges to the top or left.
  const Case cases[] = {
      {"odd sides, one band", DetailedJpeg(37, 23, false, false)},
      {"taller than a band, its last band short", tall},
      {"gray source", DetailedJpeg(29, 71, true, false)},
      {"progressive", DetailedJpeg(33, 130, false, true)},
      {"data ending early", tall.substr(0, tall.size() / 2)},
  };
  const testing::TempDir dir;
  const std::string path = dir.Path("source.jpg");
  for (const Case& c : cases) {
    testing::WriteFileBytes(path, c.bytes);
    // In the Exif numbering 5 to 8 swap the sides, so 37 x 23 has to come out as 23 x 37.
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE(std::string(c.name) + ", orientation " + std::to_string(orientation));
      const Decoded expected = WholeThenTurned(path, orientation);
      const Decoded actual = BandByBand(path, orientation);
      EXPECT_EQ(actual.Width, expected.Width);
      EXPECT_EQ(actual.Height, expected.Height);
      EXPECT_TRUE(actual.Memory == expected.Memory);
      EXPECT_EQ(actual.Warning, expected.Warning);
    }
  }
}

}  // namespace
}  // namespace framara
