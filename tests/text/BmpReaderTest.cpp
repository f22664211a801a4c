// The signature bitmap reader: every stored variant against Qt's decode of the same bytes
// (blue-green-red, as the signature was read before), and malformed files refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QImage>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <utility>

#include "BmpFixture.h"
#include "common/UserError.h"
#include "support/TempDir.h"
#include "text/BmpReader.h"

namespace framara {
namespace {

using testing::BmpFields;
using testing::BmpFile;
using testing::kBmpBitFields;
using testing::kBmpHeight;
using testing::kBmpRle8;
using testing::kBmpWidth;
using testing::Masked;
using testing::Raw;
using testing::RunLengthEncoded;
using testing::Uncompressed;

// Gives a view into the string without copying it, so the string must live as long as the span
// does. A call such as Bytes(BmpFile(...)) is fine as a direct argument, because the temporary
// string lasts until the whole expression has ended.
std::span<const std::uint8_t> Bytes(const std::string& file) {
  return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

// Whether our pixels equal Qt's decode of the file turned into blue-green-red bytes. Pixels
// marked 's' in `skipped` (rows top-down), which the file never sets and Qt leaves as they
// happen to be, must hold `skippedColour` instead.
::testing::AssertionResult DecodesAsQtDoes(const std::string& file,
                                           const std::vector<std::string>& skipped = {},
                                           std::uint32_t skippedColour = 0) {
  QImage expected =
      QImage::fromData(QByteArray(file.data(), static_cast<qsizetype>(file.size())), "BMP");
  // A file that Qt refuses has no reference picture, so it fails here as a mistake in the test
  // data rather than in the reader.
  if (expected.isNull()) return ::testing::AssertionFailure() << "Qt cannot read the file";
  // This format stores three bytes per pixel in the order blue, green, red, whatever depth or
  // palette the file had, so both pictures can be compared byte by byte.
  expected = expected.convertToFormat(QImage::Format_BGR888);
  TPixelBuffer picture(0, 0);
  try {
    // A refusal is turned into an ordinary failure carrying the reader's message, so that a table
    // of cases goes on to its next row.
    picture = DecodeBmp(Bytes(file));
  } catch (const UserError& error) {
    return ::testing::AssertionFailure() << "refused: " << error.what();
  }
  // The sizes must agree before the loop below, which takes its bounds from our picture and uses
  // them to index Qt's rows as well.
  if (picture.Width != expected.width() || picture.Height != expected.height()) {
    return ::testing::AssertionFailure()
           << "size " << picture.Width << " x " << picture.Height << ", Qt " << expected.width()
           << " x " << expected.height();
  }
  for (int y = 0; y < picture.Height; ++y) {
    for (int x = 0; x < picture.Width; ++x) {
      const std::uint8_t* ours = picture.Rows[y] + 3 * x;
      // `skipped` may have fewer rows than the picture: rows beyond its end are compared with Qt
      // in full. A row that is present needs a character for each pixel, since x runs over the
      // whole width.
      const bool isSkipped = y < static_cast<int>(skipped.size()) && skipped[y][x] == 's';
      // The colour is 0x00RRGGBB like a palette entry, so its lowest byte is blue: 0x00123456
      // gives 0x56, 0x34, 0x12.
      const std::uint8_t skippedBytes[3] = {static_cast<std::uint8_t>(skippedColour),
                                            static_cast<std::uint8_t>(skippedColour >> 8),
                                            static_cast<std::uint8_t>(skippedColour >> 16)};
      const std::uint8_t* theirs = isSkipped ? skippedBytes : expected.constScanLine(y) + 3 * x;
      if (std::memcmp(ours, theirs, 3) != 0) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << "): blue-green-red " << int{ours[0]} << " "
               << int{ours[1]} << " " << int{ours[2]} << ", Qt " << int{theirs[0]} << " "
               << int{theirs[1]} << " " << int{theirs[2]};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Only the sign of the height changes and the stored rows keep their order, so the picture comes
// out upside down against the original. That does no harm, as Qt decodes the same bytes.
BmpFields TopDown(BmpFields fields) {
  fields.Height = -fields.Height;
  return fields;
}

TEST(BmpReaderTest, UncompressedVariantsDecodeAsQtDoes) {
  struct Case {
    const char* name;
    BmpFields fields;
  };
  // At a width of 13 pixels a row takes 2, 7, 13, 26 or 39 bytes at 1, 4, 8, 16 or 24 bits, padded
  // to 4, 8, 16, 28 and 40. A reader that ignored the padding would drift from the second row on.
  // At 32 bits the 52 bytes need none.
  const Case cases[] = {
      {"1 bit", Uncompressed(1)},
      {"4 bits", Uncompressed(4)},
      {"4 bits, 5 colours", Uncompressed(4, 40, 5)},
      {"8 bits", Uncompressed(8)},
      {"8 bits, 20 colours", Uncompressed(8, 40, 20)},
      {"8 bits, core header", Uncompressed(8, 12)},
      {"1 bit, core header", Uncompressed(1, 12)},
      {"16 bits, 5-5-5", Uncompressed(16)},
      {"16 bits, 5-6-5 masks", Masked(16, 40, {0xF800, 0x07E0, 0x001F})},
      {"16 bits, 5-5-5 masks", Masked(16, 40, {0x7C00, 0x03E0, 0x001F})},
      {"16 bits, 5-6-5 masks in a 124-byte header", Masked(16, 124, {0xF800, 0x07E0, 0x001F})},
      {"24 bits", Uncompressed(24)},
      {"24 bits, top-down", TopDown(Uncompressed(24))},
      {"24 bits, core header", Uncompressed(24, 12)},
      {"24 bits, 108-byte header", Uncompressed(24, 108)},
      {"24 bits, 124-byte header", Uncompressed(24, 124)},
      {"32 bits, alpha byte ignored", Uncompressed(32)},
      {"32 bits, top-down", TopDown(Uncompressed(32))},
      {"32 bits, masks in red-green-blue order",
       Masked(32, 40, {0x000000FF, 0x0000FF00, 0x00FF0000})},
      {"32 bits, masks and alpha in a 124-byte header",
       Masked(32, 124, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000})},
      {"8 bits, top-down", TopDown(Uncompressed(8))},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(DecodesAsQtDoes(BmpFile(row.fields)));
  }
}

// Qt reads no 52- or 56-byte header; the same pixels behind a 40-byte header are the reference.
TEST(BmpReaderTest, HeadersQtCannotReadDecodeAsTheirShortForm) {
  struct Case {
    const char* name;
    BmpFields fields, shortForm;
  };
  // Red, green, blue, then alpha. The short forms below pass only the first three, since the masks
  // that follow a 40-byte header are taken without alpha there.
  const std::vector<std::uint32_t> masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  const Case cases[] = {
      {"24 bits, 52-byte header", Uncompressed(24, 52), Uncompressed(24)},
      {"8 bits, 56-byte header", Uncompressed(8, 56), Uncompressed(8)},
      {"16 bits, 5-6-5 masks in a 52-byte header", Masked(16, 52, {0xF800, 0x07E0, 0x001F}),
       Masked(16, 40, {0xF800, 0x07E0, 0x001F})},
      {"32 bits, masks and alpha in a 56-byte header", Masked(32, 56, masks),
       Masked(32, 40, {masks[0], masks[1], masks[2]})},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const TPixelBuffer picture = DecodeBmp(Bytes(BmpFile(row.fields)));
    const TPixelBuffer reference = DecodeBmp(Bytes(BmpFile(row.shortForm)));
    // Stops the test on a difference, because the comparison below reads this many bytes from both
    // pictures.
    ASSERT_EQ(picture.DataSize, reference.DataSize);
    EXPECT_EQ(std::memcmp(picture.PixelData, reference.PixelData, picture.DataSize), 0);
  }
  // Ties the 32-bit short form to Qt, as a fault common to both headers would go unseen above. The
  // other short forms are already compared with Qt in the test before.
  EXPECT_TRUE(DecodesAsQtDoes(BmpFile(Masked(32, 40, {masks[0], masks[1], masks[2]}))));
}

// The two bitmaps of the signature reader before, whose alpha ran from transparent to opaque:
// the colours come through unblended.
TEST(BmpReaderTest, AlphaIsDroppedNotBlended) {
  BmpFields fields = Masked(32, 124, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000});
  fields.Width = 2;
  fields.Height = 1;
  // Two pixels of four bytes, lowest byte first: blue 30, green 20, red 10 with alpha 0, then blue
  // 50, green 100, red 200 with alpha 128. The row is 8 bytes long and needs no padding. The
  // expected bytes are the same with each fourth one left out.
  fields.Pixels = Raw({0x1E, 0x14, 0x0A, 0x00, 0x32, 0x64, 0xC8, 0x80});
  const TPixelBuffer picture = DecodeBmp(Bytes(BmpFile(fields)));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(picture.Rows[0]), 6),
            Raw({0x1E, 0x14, 0x0A, 0x32, 0x64, 0xC8}));
}

TEST(BmpReaderTest, RunLengthEncodingDecodesAsQtDoes) {
  struct Case {
    const char* name;
    BmpFields fields;
    std::vector<std::string> skipped;
  };
  // The encoded rows run from the bottom up, while the `skipped` rows run from the top down. In
  // the first case row 1 sets pixels 0 and 1, and the move by (1, 1) leads to pixel 3 of row 2,
  // where a run of three fills the row. Row 3 then sets pixel 0 before the end mark, which gives
  // ".sssss", "sss...", "..ssss" and "......". A literal run is padded to an even number of bytes:
  // three 8-bit indices take four bytes, and so do five 4-bit ones.
  const Case cases[] = {
      {"8 bits: runs, an odd literal run, a move, lines and an early end",
       RunLengthEncoded(8, 6, 4,
                        Raw({0x03, 0x01, 0x00, 0x03, 0x02, 0x03, 0x05, 0x00, 0x00, 0x00,  // row 0
                             0x02, 0x02, 0x00, 0x02, 0x01, 0x01,  // row 1, a move
                             0x03, 0x03, 0x00, 0x00,              // row 2
                             0x01, 0x04, 0x00, 0x01})),
       {".sssss", "sss...", "..ssss", "......"}},
      {"8 bits: every row whole, no end mark",
       RunLengthEncoded(
           8, 3, 2, Raw({0x03, 0x07, 0x00, 0x00, 0x00, 0x03, 0x01, 0x02, 0x03, 0x00, 0x00, 0x00})),
       {}},
      {"4 bits: alternating runs, an odd literal run, a move and an early end",
       RunLengthEncoded(4, 7, 3,
                        Raw({0x07, 0x12, 0x00, 0x00,                                      // row 0
                             0x00, 0x05, 0x34, 0x56, 0x70, 0x00, 0x02, 0x89, 0x00, 0x00,  // row 1
                             0x00, 0x02, 0x01, 0x00, 0x03, 0xAB, 0x00, 0x01})),
       {"s...sss"}},
      {"4 bits: a move over two rows",
       RunLengthEncoded(4, 4, 4, Raw({0x02, 0x5F, 0x00, 0x02, 0x00, 0x02, 0x02, 0xC1, 0x00, 0x01})),
       {"ssss", "ss..", "ssss", "..ss"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Pixels the encoded data passes over are expected in the colour of palette entry 0.
    EXPECT_TRUE(DecodesAsQtDoes(BmpFile(row.fields), row.skipped, row.fields.Palette[0]));
  }
}

// The bytes of `file` with a little-endian number put at `at`.
std::string With(std::string file, std::size_t at, std::uint32_t value, int size = 4) {
  std::string number;
  // Lowest byte first, and bytes of the value beyond `size` are dropped: 1 << 20 becomes 00 00 10
  // 00, and 2 in two bytes becomes 02 00.
  for (int i = 0; i < size; ++i) number += static_cast<char>(value >> (8 * i));
  // Overwrites as many bytes as it puts in, so the file keeps its length and the other fields stay
  // where they were. The changed field is then the only thing wrong with it.
  return file.replace(at, number.size(), number);
}

std::string Rle8(int width, int height, std::string pixels) {
  return BmpFile(RunLengthEncoded(8, width, height, std::move(pixels)));
}

TEST(BmpReaderTest, RefusesMalformedFiles) {
  const std::string valid = BmpFile(Uncompressed(24));
  const std::string paletted = BmpFile(Uncompressed(8, 40, 4));
  // The encoded data is good for a 2 x 1 picture, so the negative height alone must cause the
  // refusal.
  BmpFields topDownRle = RunLengthEncoded(8, 2, 1, Raw({0x02, 0x01, 0x00, 0x01}));
  topDownRle.Height = -1;
  BmpFields indexOutOfPalette = Uncompressed(8, 40, 4);
  // The fourth pixel of the first stored row, a real pixel and not padding. With four colours the
  // highest valid index is 3.
  indexOutOfPalette.Pixels[3] = 9;
  BmpFields rleIndexOutOfPalette = RunLengthEncoded(8, 2, 1, Raw({0x02, 0x01, 0x00, 0x01}));
  // Leaves one colour, so that index 1 of the run is the first one past the palette.
  rleIndexOutOfPalette.ColourCount = 1;
  rleIndexOutOfPalette.Palette.resize(1);
  struct Case {
    const char* name;
    std::string file;
  };
  // The patched offsets are 10 for the pixel offset, 14 header size, 18 width, 22 height, 26
  // planes, 28 bits and 30 compression. The byte missing from "pixels cut short by one byte" is
  // only the last row's padding, and even that is refused. The cut palette keeps 10 of its 16
  // bytes. The huge dimensions make 2^40 pixels, too many for a 32-bit product, and the most
  // negative height has no positive counterpart in 32 bits.
  const Case cases[] = {
      {"empty", ""},
      {"a file header alone", valid.substr(0, 14)},
      {"an info header cut short", valid.substr(0, 30)},
      {"no bitmap mark", "XM" + valid.substr(2)},
      {"pixels cut short by one byte", valid.substr(0, valid.size() - 1)},
      {"pixel offset past the end", With(valid, 10, static_cast<std::uint32_t>(valid.size()) + 8)},
      {"pixel offset far past the end", With(valid, 10, 0xFFFFFFF0)},
      {"pixel offset inside the headers", With(valid, 10, 20)},
      {"palette cut short", paletted.substr(0, 14 + 40 + 10)},
      {"huge dimensions", With(With(valid, 18, 1 << 20), 22, 1 << 20)},
      {"huge height", With(valid, 22, 0x7FFFFFFF)},
      {"most negative height", With(valid, 22, 0x80000000)},
      {"width zero", With(valid, 18, 0)},
      {"height zero", With(valid, 22, 0)},
      {"negative width", With(valid, 18, static_cast<std::uint32_t>(-13))},
      {"2 bits", With(valid, 28, 2, 2)},
      {"0 bits", With(valid, 28, 0, 2)},
      {"64 bits", With(valid, 28, 64, 2)},
      {"two planes", With(valid, 26, 2, 2)},
      {"header of 64 bytes", With(valid, 14, 64)},
      {"JPEG compression", With(valid, 30, 4)},
      {"run-length encoding at 24 bits", With(valid, 30, kBmpRle8)},
      {"colour masks at 24 bits", With(valid, 30, kBmpBitFields)},
      {"palette index beyond the palette", BmpFile(indexOutOfPalette)},
      {"encoded run past the row", Rle8(3, 2, Raw({0x04, 0x01, 0x00, 0x01}))},
      {"literal run past the row",
       Rle8(3, 2, Raw({0x00, 0x04, 0x01, 0x01, 0x01, 0x01, 0x00, 0x01}))},
      {"move past the row", Rle8(3, 2, Raw({0x00, 0x02, 0x04, 0x00, 0x00, 0x01}))},
      {"move past the picture", Rle8(3, 2, Raw({0x00, 0x02, 0x00, 0x03, 0x00, 0x01}))},
      {"line ends past the picture",
       Rle8(1, 1, Raw({0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01}))},
      {"run after the last line",
       Rle8(1, 1, Raw({0x01, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x01}))},
      {"encoded data ends early", Rle8(3, 2, Raw({0x03, 0x01, 0x00, 0x00}))},
      {"literal run cut short", Rle8(3, 1, Raw({0x00, 0x03, 0x01}))},
      {"a move cut short", Rle8(3, 1, Raw({0x00, 0x02, 0x01}))},
      {"top-down run-length encoding", BmpFile(topDownRle)},
      {"encoded index beyond the palette", BmpFile(rleIndexOutOfPalette)},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    try {
      // Reaching the next line means that nothing was thrown. The failure added there does not end
      // the test, so the remaining rows are still tried.
      DecodeBmp(Bytes(row.file));
      ADD_FAILURE() << "accepted";
    } catch (const UserError& error) {
      // Whatever is wrong with the file, the message is the same. An exception of another type is
      // not caught here and fails the test.
      EXPECT_STREQ(error.what(), "Bitmap image is not valid");
    }
  }
}

TEST(BmpReaderTest, RefusesMorePixelsThanTheLimit) {
  const std::string file = BmpFile(Uncompressed(24));
  // The limit counts pixels and is inclusive: 13 x 5 = 65 passes under a limit of 65 and is
  // refused under 64.
  EXPECT_NO_THROW(DecodeBmp(Bytes(file), kBmpWidth * kBmpHeight));
  EXPECT_THROW(DecodeBmp(Bytes(file), kBmpWidth * kBmpHeight - 1), UserError);
}

class BmpFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.Path(name); }

  // Gives the full path back, so that a call can stand directly as the argument of a read.
  std::string Write(const std::string& name, const std::string& bytes) const {
    testing::WriteFileBytes(Path(name), bytes);
    return Path(name);
  }

 private:
  testing::TempDir folder_;
};

// Turns the outcome into text, so that an unexpected success shows up as "no error" in a
// comparison. It can also run on another thread, where it hands its result over through a future.
std::string OpenError(const std::string& path) {
  try {
    ReadBmpFile(path);
  } catch (const UserError& error) {
    return error.what();
  }
  return "no error";
}

TEST_F(BmpFileTest, ReadsARegularFile) {
  const std::string file = BmpFile(Uncompressed(24));
  const TPixelBuffer fromFile = ReadBmpFile(Write("signature.bmp", file));
  const TPixelBuffer fromBytes = DecodeBmp(Bytes(file));
  ASSERT_EQ(fromFile.DataSize, fromBytes.DataSize);
  EXPECT_EQ(std::memcmp(fromFile.PixelData, fromBytes.PixelData, fromFile.DataSize), 0);
}

TEST_F(BmpFileTest, RefusesWhatIsNoRegularFile) {
  const std::string folder = Path("folder");
  std::filesystem::create_directory(folder);
  // The system's reason where it gave one; a device it would open has none.
  const std::pair<std::string, std::string> cases[] = {
      {Path("missing.bmp"), ": No such file or directory"},
      {folder, ": Is a directory"},
      {"/dev/null", ""},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(OpenError(path), "Cannot open file " + path + reason);
  }
  // A regular file that opens but holds too few bytes gets the decoder's message, not the one
  // about opening.
  const std::string cut = BmpFile(Uncompressed(24));
  EXPECT_EQ(OpenError(Write("cut.bmp", cut.substr(0, cut.size() - 3))),
            "Bitmap image is not valid");
}

TEST_F(BmpFileTest, RefusesAFifoWithoutWaitingForAWriter) {
  const std::string fifo = Path("signature.bmp");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until a writer comes, so the read runs on a thread
  // of its own. The launch policy matters: a deferred call would not start until its result was
  // asked for, and the wait below would report it as not ready.
  auto reading = std::async(std::launch::async, [&fifo] { return OpenError(fifo); });
  if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Release the blocked reader by opening the other end, so that the test can end.
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ADD_FAILURE() << "the reader waits on the FIFO";
    reading.wait();
    // Opening a FIFO for writing without blocking fails when no reader has it open, so there may
    // be no descriptor to close.
    if (writer >= 0) close(writer);
    return;
  }
  // The message ends after the path with no system reason, as for /dev/null.
  EXPECT_EQ(reading.get(), "Cannot open file " + fifo);
}

}  // namespace
}  // namespace framara
