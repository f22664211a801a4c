/*
 * Exercises the JPEG decoder and encoder on small pictures made in a temporary folder. The decoder
 * tests write a file with a support helper, in several cases patch or cut its bytes, and compare
 * the result with the function that drew it or with a whole decode. A decoder is opened first,
 * because its size decides the buffer, and then either fills that buffer in one call or is stepped
 * through StartRows, ReadRow and FinishRows. Refusals are expected as UserError. The encoder tests
 * write to a stdio stream that the test itself opens and closes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "codec/JpegCodec.h"
#include "common/UserError.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"

namespace framara {
namespace {

using testing::Gradient;
using testing::PixelAt;
using testing::ReadTestJpeg;
using testing::Rgb;
using testing::TempDir;
using testing::WriteTestJpeg;

// Fills a canvas before decoding, so a byte that still holds this value afterwards counts as
// untouched.
constexpr std::uint8_t kSentinel = 0xA5;

// The fill covers DataSize bytes rather than 3 * width * height, so the filler at the end of each
// row is marked too and can be checked later.
TPixelBuffer SentinelCanvas(int width, int height) {
  TPixelBuffer canvas(width, height);
  std::memset(canvas.PixelData, kSentinel, static_cast<std::size_t>(canvas.DataSize));
  return canvas;
}

// The buffer has exactly the decoder's size and the picture sits at 0, 0, so nothing is clipped.
// Errors pass through to the caller, which the test with repeated scans relies on.
TPixelBuffer DecodeWhole(const std::string& path, bool grayscale) {
  JpegDecoder decoder(path);
  TPixelBuffer picture(decoder.Width(), decoder.Height());
  decoder.DecodeInto(picture, 0, 0, grayscale);
  return picture;
}

// Every placement gives the reference pixels inside the target and leaves every other byte,
// filler bytes included, as it was.
TEST(JpegDecoderTest, DecodesIntoItsPlaceWithClipping) {
  TempDir dir;
  const std::string path = dir.Path("gradient.jpg");
  WriteTestJpeg(path, 13, 9, Gradient);
  struct Case {
    const char* name;
    int x, y;
    bool grayscale;
  };
  // On the 11 x 7 canvas the 13 x 9 picture at 10, 6 covers a single pixel, the bottom right one,
  // while at -2, -1 it covers the whole canvas and is cut on all four sides.
  const Case cases[] = {
      {"inside", 3, 2, false},
      {"left edge cut", -4, 1, false},
      {"top edge cut", 2, -5, false},
      {"right and bottom cut", 10, 6, false},
      {"larger than the target", -2, -1, false},
      {"gray inside", 3, 2, true},
      {"gray cut on all sides", -2, -1, true},
      {"entirely outside", 40, 40, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // The reference is decoded with the same grayscale flag, so the comparison can be exact
    // although JPEG is lossy.
    const TPixelBuffer reference = DecodeWhole(path, row.grayscale);
    TPixelBuffer canvas = SentinelCanvas(11, 7);
    JpegDecoder decoder(path);
    decoder.DecodeInto(canvas, row.x, row.y, row.grayscale);
    for (int y = 0; y < canvas.Height; ++y) {
      for (int x = 0; x < canvas.Width; ++x) {
        // Maps a canvas pixel back into the picture. With x = -4, canvas column 0 shows picture
        // column 4, and columns 0 to 8 are covered because 13 - 4 = 9.
        const int sx = x - row.x, sy = y - row.y;
        const bool covered = sx >= 0 && sy >= 0 && sx < reference.Width && sy < reference.Height;
        const Rgb expected =
            covered ? PixelAt(reference, sx, sy) : Rgb{kSentinel, kSentinel, kSentinel};
        ASSERT_EQ(PixelAt(canvas, x, y), expected) << x << "," << y;
      }
      // Filler bytes follow the 3 * Width pixel bytes of a row. A decoder that wrote a full
      // picture row without clipping it would show up here.
      for (int filler = 0; filler < canvas.RowFill; ++filler) {
        ASSERT_EQ(canvas.Rows[y][3 * canvas.Width + filler], kSentinel);
      }
    }
  }
}

// Flat pictures keep compression loss small, so one pixel stands for the whole picture and the
// tolerances can be tight.
TEST(JpegDecoderTest, DecodesColourAndLuminance) {
  TempDir dir;
  const std::string colour = dir.Path("colour.jpg"), gray = dir.Path("gray.jpg");
  WriteTestJpeg(colour, 16, 16, [](int, int) { return Rgb{255, 0, 0}; });
  WriteTestJpeg(
      gray, 16, 16,
      [](int, int) {
        // The level expected back is 90, the green value itself, and not the luminance of this
        // colour, which would be about 0.587 * 90 = 53.
        return Rgb{0, 90, 0};
      },
      100, true);

  EXPECT_TRUE(testing::Near(PixelAt(DecodeWhole(colour, false), 5, 5), {255, 0, 0}, 3));
  // The file's own luminance of pure red: 0.299 * 255.
  EXPECT_TRUE(testing::Near(PixelAt(DecodeWhole(colour, true), 5, 5), {76, 76, 76}, 1));
  // A one-component file decodes in colour with equal channels.
  EXPECT_TRUE(testing::Near(PixelAt(DecodeWhole(gray, false), 5, 5), {90, 90, 90}, 1));
}

TEST(JpegDecoderTest, RefusesWhatItCannotDecode) {
  TempDir dir;
  WriteTestJpeg(dir.Path("good.jpg"), 8, 8, Gradient, 90);
  const std::string good = testing::ReadFileBytes(dir.Path("good.jpg"));
  // The SOF0 segment holds the height and width as big-endian 16-bit numbers.
  std::string huge = good;
  // The first FF C0 pair is taken as the baseline frame header. The count of 2 makes the search
  // cover exactly these two bytes.
  const auto sof = huge.find("\xFF\xC0", 0, 2);
  ASSERT_NE(sof, std::string::npos);
  // Marker, segment length and precision take 2 + 2 + 1 bytes, so the height starts at offset 5
  // and the width follows it. 0xFFDC is 65500, the largest side libjpeg accepts, so the refusal
  // has to come from the size check and not from the library's own limit. Such a picture would
  // need about 12.9 billion bytes of pixels.
  huge.replace(sof + 5, 4, "\xFF\xDC\xFF\xDC", 4);

  struct Case {
    const char* name;
    std::string bytes;  // none: the file does not exist
    bool exists;
    std::string textStart;
  };
  const Case cases[] = {
      {"missing file", "", false, "Cannot open file "},
      {"empty file", "", true, "The file is not a JPEG picture that can be read: "},
      {"not a JPEG", "BM this is a bitmap", true,
       "The file is not a JPEG picture that can be read: "},
      {"header cut short", good.substr(0, 30), true,
       "The file is not a JPEG picture that can be read: "},
      {"65500 x 65500 declared", huge, true,
       "The picture is too large to be framed (65500 x 65500)"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = dir.Path("case.jpg");
    // The rows share one path, so what an earlier row wrote must go first, or the row without a
    // file would depend on its place in the table.
    std::filesystem::remove_all(path);
    if (row.exists) testing::WriteFileBytes(path, row.bytes);
    // The error may come from opening, from making the buffer or from decoding; the row fails only
    // if all three steps pass.
    try {
      JpegDecoder decoder(path);
      TPixelBuffer picture(decoder.Width(), decoder.Height());
      decoder.DecodeInto(picture, 0, 0, false);
      ADD_FAILURE() << "no error";
    } catch (const UserError& error) {
      // A search from position 0 backwards can match only at the very start, so this tests a
      // prefix and leaves the rest of the message, such as the library's own reason, open.
      EXPECT_EQ(std::string(error.what()).rfind(row.textStart, 0), 0u) << error.what();
      if (!row.exists) {
        EXPECT_EQ(error.Kind(), Message::CannotOpenFile);
        EXPECT_EQ(error.Arguments(), std::vector<std::string>{path});
        // Error codes are equal only when value and category both match, so the reason must be
        // held in the generic category.
        EXPECT_EQ(error.Reason(), std::make_error_code(std::errc::no_such_file_or_directory));
      }
    }
  }
  // A folder named like a picture opens like a file but is none.
  std::filesystem::create_directory(dir.Path("folder.jpg"));
  // On Linux a folder can be opened for reading and fails only at the first read. Only the
  // constructor runs here, so the error has to surface there and not in a later decode.
  try {
    JpegDecoder decoder(dir.Path("folder.jpg"));
    ADD_FAILURE() << "a folder was decoded";
  } catch (const UserError& error) {
    EXPECT_EQ(error.Kind(), Message::CannotOpenFile);
    EXPECT_EQ(error.Reason(), std::make_error_code(std::errc::is_a_directory));
  }
}

// The image library copies the size of a second frame header into its own fields before it
// rejects the file; the decoder keeps reporting the size its check passed.
TEST(JpegDecoderTest, SecondFrameHeaderLeavesTheSizeAsChecked) {
  TempDir dir;
  WriteTestJpeg(dir.Path("good.jpg"), 16, 8, Gradient);
  std::string bytes = testing::ReadFileBytes(dir.Path("good.jpg"));
  const auto sof = bytes.find("\xFF\xC0", 0, 2);
  ASSERT_NE(sof, std::string::npos);
  // The length field is big-endian and counts itself but not the two marker bytes, hence 2 +
  // length below. With three components it is 17, so 19 bytes are copied. The casts keep bytes
  // above 127 from turning negative where char is signed.
  const std::size_t length =
      static_cast<std::uint8_t>(bytes[sof + 2]) * 256u + static_cast<std::uint8_t>(bytes[sof + 3]);
  std::string second = bytes.substr(sof, 2 + length);
  // The explicit count is needed because the text begins with a zero byte, which would otherwise
  // end it at once.
  second.replace(5, 4, "\x00\x03\x00\x05", 4);  // 5 x 3
  bytes.insert(bytes.size() - 2, second);       // before the end-of-image marker
  testing::WriteFileBytes(dir.Path("two-frames.jpg"), bytes);

  // Opening stands outside the expectation: the first header is valid and must be accepted, and
  // the second one is met only while decoding.
  JpegDecoder decoder(dir.Path("two-frames.jpg"));
  TPixelBuffer picture(decoder.Width(), decoder.Height());
  EXPECT_THROW(decoder.DecodeInto(picture, 0, 0, false), UserError);
  EXPECT_EQ(decoder.Width(), 16);
  EXPECT_EQ(decoder.Height(), 8);
}

// A progressive file decodes like any other, but one padded with thousands of repeated scans
// (each a pass over the whole picture) is refused before it can hold the run for long.
TEST(JpegDecoderTest, RepeatedScansBeyondTheLimitAreRefused) {
  TempDir dir;
  // The last two arguments ask for a colour file and for progressive scans.
  WriteTestJpeg(dir.Path("progressive.jpg"), 24, 16, Gradient, 90, false, true);
  const TPixelBuffer picture = DecodeWhole(dir.Path("progressive.jpg"), false);
  EXPECT_TRUE(testing::Near(PixelAt(picture, 5, 5), Gradient(5, 5), 6));

  std::string bytes = testing::ReadFileBytes(dir.Path("progressive.jpg"));
  // Inside compressed data an FF byte is followed by a stuffed zero or a restart marker, so FF DA
  // found from the end is the start of the last scan.
  const std::size_t lastScan = bytes.rfind("\xFF\xDA", std::string::npos, 2);
  ASSERT_NE(lastScan, std::string::npos);
  // Leaves out the two bytes of the end-of-image marker, which is added back once, after all the
  // copies.
  const std::string scan = bytes.substr(lastScan, bytes.size() - 2 - lastScan);
  std::string padded = bytes.substr(0, bytes.size() - 2);
  for (int copy = 0; copy < 600; ++copy) padded += scan;
  testing::WriteFileBytes(dir.Path("many-scans.jpg"), padded + "\xFF\xD9");
  try {
    DecodeWhole(dir.Path("many-scans.jpg"), false);
    ADD_FAILURE() << "600 extra scans were decoded";
  } catch (const UserError& error) {
    EXPECT_EQ(error.what(),
              "The picture holds too many scans to be decoded: " + dir.Path("many-scans.jpg"));
  }
}

// A file cut short in its picture data decodes as far as it goes; the rest is filled.
TEST(JpegDecoderTest, DecodesATruncatedFileWithoutFailing) {
  TempDir dir;
  WriteTestJpeg(dir.Path("full.jpg"), 64, 64, Gradient);
  const std::string bytes = testing::ReadFileBytes(dir.Path("full.jpg"));
  // Half of the bytes are kept. The pixel checked below lies in the first block of the scan, the
  // last one that a cut from the end would reach.
  testing::WriteFileBytes(dir.Path("cut.jpg"), bytes.substr(0, bytes.size() / 2));
  const TPixelBuffer picture = DecodeWhole(dir.Path("cut.jpg"), false);
  EXPECT_TRUE(testing::Near(PixelAt(picture, 1, 1), Gradient(1, 1), 4));
}

// Row by row, a colour decode gives the rows of a whole one; FinishRows decodes what was not
// read, and a file cut inside its picture data still decodes without failing.
TEST(JpegDecoderTest, RowByRowGivesTheRowsOfAWholeDecode) {
  TempDir dir;
  // 37 x 23 is no multiple of 8 or 16, so the last blocks in both directions are only partly used.
  WriteTestJpeg(dir.Path("odd.jpg"), 37, 23, Gradient, 85);
  WriteTestJpeg(dir.Path("gray.jpg"), 20, 9, Gradient, 90, true);
  WriteTestJpeg(dir.Path("full.jpg"), 64, 64, Gradient);
  const std::string bytes = testing::ReadFileBytes(dir.Path("full.jpg"));
  testing::WriteFileBytes(dir.Path("cut.jpg"), bytes.substr(0, bytes.size() / 2));
  for (const char* name : {"odd.jpg", "gray.jpg", "cut.jpg"}) {
    SCOPED_TRACE(name);
    const TPixelBuffer whole = DecodeWhole(dir.Path(name), false);
    JpegDecoder decoder(dir.Path(name));
    decoder.StartRows();
    // A row handed to ReadRow has three bytes per pixel and no filler, for the one-component file
    // too.
    std::vector<std::uint8_t> row(3 * static_cast<std::size_t>(decoder.Width()));
    // Stops three rows early so that FinishRows has work left: of the 23 rows of odd.jpg, rows 20
    // to 22 remain.
    for (int y = 0; y < decoder.Height() - 3; ++y) {
      decoder.ReadRow(row.data());
      // The match is exact, since both ways decode the same file; only pixel bytes are compared,
      // not the filler of the whole picture.
      ASSERT_TRUE(std::equal(row.begin(), row.end(), whole.Rows[y])) << "row " << y;
    }
    EXPECT_NO_THROW(decoder.FinishRows());
  }
}

class EncodeJpegTest : public ::testing::Test {
 protected:
  // Returns the path of the written file. EncodeJpeg leaves the stream open, and closing it here
  // flushes the data before a caller reads the file back.
  std::string Encode(const TPixelGrid& picture, int quality, bool grayscale,
                     const std::string& name) {
    const std::string path = dir_.Path(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EncodeJpeg(picture, file, EncodeSettings::Plain(quality, grayscale));
    std::fclose(file);
    return path;
  }
  TempDir dir_;
};

TEST_F(EncodeJpegTest, WritesBaselineColourOrGrayWithoutExtraMarkers) {
  const TPixelBuffer picture = testing::MakePicture(21, 10, Gradient);
  const testing::ReadBack colour = ReadTestJpeg(Encode(picture, 100, false, "colour.jpg"));
  EXPECT_EQ(colour.Components, 3);
  EXPECT_FALSE(colour.Progressive);
  EXPECT_TRUE(colour.ExtraMarkers.empty());
  ASSERT_EQ(colour.Width, 21);
  ASSERT_EQ(colour.Height, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 21; ++x) EXPECT_TRUE(testing::Near(colour.At(x, y), Gradient(x, y), 4));
  }

  const testing::ReadBack gray = ReadTestJpeg(Encode(picture, 100, true, "gray.jpg"));
  EXPECT_EQ(gray.Components, 1);
  EXPECT_TRUE(gray.ExtraMarkers.empty());
  const Rgb source = Gradient(4, 4);
  // The weights add up to 1000 and the 500 rounds to the nearest level: pure red would give (76245
  // + 500) / 1000 = 76.
  const int luminance = (299 * source.Red + 587 * source.Green + 114 * source.Blue + 500) / 1000;
  const auto level = static_cast<std::uint8_t>(luminance);
  EXPECT_TRUE(testing::Near(gray.At(4, 4), {level, level, level}, 3));
}

// Equal bytes show that 0 is raised to 1; the comparison with quality 50 shows that the setting
// has an effect at all.
TEST_F(EncodeJpegTest, QualityZeroActsAsOne) {
  const TPixelBuffer picture = testing::MakePicture(16, 16, Gradient);
  const std::string zero = testing::ReadFileBytes(Encode(picture, 0, false, "q0.jpg"));
  EXPECT_EQ(zero, testing::ReadFileBytes(Encode(picture, 1, false, "q1.jpg")));
  EXPECT_NE(zero, testing::ReadFileBytes(Encode(picture, 50, false, "q50.jpg")));
}

TEST_F(EncodeJpegTest, ReportsAStreamThatCannotBeWritten) {
  // The products wrap at 256 and make a busy pattern that compresses badly, so the encoder has
  // plenty to write.
  const TPixelBuffer picture = testing::MakePicture(512, 512, [](int x, int y) {
    return Rgb{static_cast<std::uint8_t>(x * 7 ^ y * 13), static_cast<std::uint8_t>(x * y),
               static_cast<std::uint8_t>(x + y)};
  });
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  // Writes to /dev/full fail with "no space left". Without a stdio buffer they fail inside
  // EncodeJpeg; with one, the failure could stay hidden until fclose.
  std::setvbuf(full, nullptr, _IONBF, 0);
  EXPECT_THROW(EncodeJpeg(picture, full, EncodeSettings::Plain(95)), UserError);
  std::fclose(full);
}

}  // namespace
}  // namespace framara
