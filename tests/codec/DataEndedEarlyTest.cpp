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

// A file cut inside its picture data still decodes, to the same pixels the library itself
// gives, but the decoder says that its data ended early; a whole file, or one only partly
// decoded into a smaller target, does not.
TEST(DataEndedEarlyTest, IsToldOnlyForDataThatStopsShort) {
  TempDir dir;
  struct Case {
    const char* name;
    bool progressive;
    double keptShare;  // of the file's bytes
    bool endedEarly;
  };
  const Case cases[] = {
      {"whole baseline", false, 1.0, false},
      {"baseline cut in its scan", false, 0.5, true},
      {"whole progressive", true, 1.0, false},
      {"progressive cut in a scan", true, 0.6, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = dir.Path("picture.jpg");
    WriteTestJpeg(path, 64, 64, Gradient, 95, false, row.progressive);
    const std::string bytes = ReadFileBytes(path);
    WriteFileBytes(path, bytes.substr(0, static_cast<std::size_t>(bytes.size() * row.keptShare)));

    JpegDecoder decoder(path);
    TPixelBuffer picture(decoder.Width(), decoder.Height());
    decoder.DecodeInto(picture, 0, 0, false);
    EXPECT_EQ(decoder.DataEndedEarly(), row.endedEarly);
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
    EXPECT_EQ(rows.DataEndedEarly(), row.endedEarly) << "row by row";
  }
  WriteTestJpeg(dir.Path("whole.jpg"), 64, 64, Gradient);
  JpegDecoder decoder(dir.Path("whole.jpg"));
  TPixelBuffer top(64, 16);
  decoder.DecodeInto(top, 0, 0, false);
  EXPECT_FALSE(decoder.DataEndedEarly()) << "a decode that stops at its target's last row";
}

}  // namespace
}  // namespace framara
