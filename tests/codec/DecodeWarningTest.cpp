#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/JpegCodec.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"

namespace framara {
namespace {

using testing::Gradient;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;
using testing::WriteTestJpeg;

// A file cut inside its picture data, or with part of its scan data garbled, still decodes, to
// the same pixels the library itself gives, and the decoder tells what the library warned of
// in a sentence naming the file; a whole file, or one only partly decoded into a smaller
// target, gives no warning.
TEST(DecodeWarningTest, IsToldForDataThatStopsShortOrIsDamaged) {
  TempDir dir;
  const std::string path = dir.Path("picture.jpg");
  const std::string endsEarly = path + ": the picture data ends early; the missing part is gray";
  const std::string damaged = path +
                              ": the picture data is damaged (Corrupt JPEG data: bad Huffman "
                              "code); the damaged part may look wrong";
  enum class Change { None, Cut, Garble };
  struct Case {
    const char* name;
    bool progressive;
    Change change;
    std::string warning;
  };
  const Case cases[] = {
      {"whole baseline", false, Change::None, ""},
      {"baseline cut in its scan", false, Change::Cut, endsEarly},
      {"baseline with a garbled scan", false, Change::Garble, damaged},
      {"whole progressive", true, Change::None, ""},
      {"progressive cut in a scan", true, Change::Cut, endsEarly},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    WriteTestJpeg(path, 128, 96, Gradient, 95, false, row.progressive);
    const std::string bytes = ReadFileBytes(path);
    if (row.change == Change::Cut) WriteFileBytes(path, bytes.substr(0, bytes.size() * 6 / 10));
    if (row.change == Change::Garble) WriteFileBytes(path, testing::GarbleScanData(bytes, 30));

    JpegDecoder decoder(path);
    TPixelBuffer picture(decoder.Width(), decoder.Height());
    decoder.DecodeInto(picture, 0, 0, false);
    EXPECT_EQ(decoder.Warning(), row.warning);
    const testing::ReadBack reference = testing::ReadTestJpeg(path);
    for (int y = 0; y < picture.Height; ++y) {
      for (int x = 0; x < picture.Width; ++x) {
        ASSERT_EQ(testing::PixelAt(picture, x, y), reference.At(x, y)) << x << "," << y;
      }
    }

    JpegDecoder rows(path);
    rows.StartRows();
    std::vector<std::uint8_t> row0(3 * static_cast<std::size_t>(rows.Width()));
    rows.ReadRow(row0.data());
    rows.FinishRows();
    EXPECT_EQ(rows.Warning(), row.warning) << "row by row";
  }
  WriteTestJpeg(dir.Path("whole.jpg"), 64, 64, Gradient);
  JpegDecoder decoder(dir.Path("whole.jpg"));
  TPixelBuffer top(64, 16);
  decoder.DecodeInto(top, 0, 0, false);
  EXPECT_EQ(decoder.Warning(), "") << "a decode that stops at its target's last row";
}

}  // namespace
}  // namespace framara
