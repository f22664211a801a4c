// The file scan: paths by content, the JPEG segment walk, the frame size, the TIFF header,
// and what the scan returns for each kind of failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "ExifFixture.h"
#include "TestFiles.h"
#include "exif/ExifReader.h"

namespace framara {
namespace {

using fixture::ByteOrder;
using fixture::Jpeg;
using fixture::Segment;
using fixture::Writer;

// Feeds whole files, intact or damaged, to one scanner and checks the return value, the record and
// the scan state. The leading bytes choose between the JPEG walk, which goes from segment to
// segment up to the start of scan, and the TIFF path, which starts at the header; both end in the
// same directory decoding. Most files are built in memory with this little-endian writer, and the
// model name serves as the mark that a certain Exif block was read. Each scan replaces the record
// and state of the one before.
const Writer kIntel(ByteOrder::Little);

// The block holds a single tag, so the model in the record tells which of several blocks was read.
std::string ModelExif(const std::string& model) {
  return fixture::ExifSegment(kIntel.Tiff({{kIntel.Ascii(0x0110, model)}}));
}

std::string Comment() {
  return Segment(0xFE, "a comment");
}
// Also called with 0xDA, where the segment stands for a start of scan and ends the walk.
std::string App(std::uint8_t marker) {
  return Segment(marker, "payload");
}

class ExifScanTest : public ::testing::Test {
 protected:
  ExifScanner scanner;
};

TEST_F(ExifScanTest, FailureTable) {
  const std::string camera = Jpeg({ModelExif("X100")});
  // Ends after "X1", so the segment's length promises more bytes than the file has.
  const std::string exifOnlyCut = camera.substr(0, camera.find("X100") + 2);
  // The Exif segment is complete. The comment after it keeps its 4 bytes of marker and length and
  // the first 4 of its text.
  const std::string cameraThenCutComment =
      std::string("\xFF\xD8") + ModelExif("X100") + Segment(0xFE, "comment text").substr(0, 8);
  struct Case {
    const char* name;
    std::string fileName;
    std::string bytes;
    bool result;
    std::string errorText;
    std::string model;
  };
  // The rows fall into three outcomes: a file that is not recognised, a scan that ends quietly
  // with true, and a construction fault. A payload that is cut short counts as a quiet end, while
  // a cut in a marker or a length is a fault. In the last row the fault sits in the first
  // directory, so the scan fails, unlike one in a sub-directory, yet the model read before it
  // stays in the record.
  const Case cases[] = {
      {"no start of image", "a.jpg", "\xFF\xD9" + camera.substr(2), false, "Not an EXIF file", ""},
      {"only an APP0 segment", "a.jpg", Jpeg({App(0xE0)}), false, "Not an EXIF file", ""},
      {"TIFF without byte order", "a.tif", std::string(4096, 'x'), false, "Not an EXIF file", ""},
      {"byte order without 42", "a.tif", "II\x2B" + std::string(4096, '\0'), false,
       "Not an EXIF file", ""},
      {"comment but no Exif", "a.jpg", Jpeg({Comment()}), true, "<none>", ""},
      {"APP1 without the Exif header", "a.jpg", Jpeg({Segment(0xE1, "Exig\0\0II*\0")}), false,
       "Not an EXIF file", ""},
      {"byte order mark wrong", "a.jpg", Jpeg({Segment(0xE1, std::string("Exif\0\0XX*\0", 10))}),
       true, "<none>", ""},
      {"cut inside the Exif payload", "a.jpg", exifOnlyCut, true, "<none>", ""},
      {"cut inside a later payload", "a.jpg", cameraThenCutComment, true, "<none>", "X100"},
      {"empty file", "a.jpg", "", false, "Illegal Exif construction", ""},
      {"one byte", "a.jpg", "\xFF", false, "Illegal Exif construction", ""},
      {"cut inside a marker", "a.jpg", "\xFF\xD8\xFF\xFF", false, "Illegal Exif construction", ""},
      {"cut inside a length", "a.jpg", std::string("\xFF\xD8\xFF\xE1\x00", 5), false,
       "Illegal Exif construction", ""},
      {"length below 2", "a.jpg", std::string("\xFF\xD8\xFF\xFE\x00\x01", 6), false,
       "Illegal Exif construction", ""},
      {"TIFF of 2049 bytes", "a.tif", std::string("II*\0", 4) + std::string(2045, '\0'), false,
       "Illegal Exif construction", ""},
      {"format 0 in the first directory", "a.jpg",
       Jpeg({fixture::ExifSegment(
           kIntel.Tiff({{kIntel.Ascii(0x0110, "X100"), kIntel.Raw(0x0112, 0, 1, 0)}}))}),
       false, "Illegal Exif construction", "X100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scanner.ProcessMemory(c.fileName, c.bytes), c.result);
    EXPECT_EQ(scanner.Record().ErrorText, c.errorText);
    EXPECT_EQ(scanner.Record().Model, c.model);
    // No row carries an exposure time, so the initial value must be there after each outcome.
    EXPECT_EQ(scanner.Record().ExposureTime, -1.0);
  }
}

TEST_F(ExifScanTest, FilesOnDiskTakeTheSamePath) {
  const std::string bytes = Jpeg({ModelExif("X100")});
  const std::string path = fixture::WriteTestFile("disk.jpg", bytes);
  ASSERT_TRUE(scanner.ProcessFile(path));
  EXPECT_EQ(scanner.Record().FileName, path);
  EXPECT_EQ(scanner.Record().FileSize, static_cast<std::int32_t>(bytes.size()));
  // The date is a number of days; 36526 is 1 January 2000 when counted from 30 December 1899.
  EXPECT_GT(scanner.Record().FileDate, 36526.0);  // after the year 2000
  EXPECT_EQ(scanner.Record().Model, "X100");
  // A copy, because the next scan replaces the record.
  const std::string listing = scanner.Record().TagListing;
  ASSERT_TRUE(scanner.ProcessMemory("disk.jpg", bytes));
  EXPECT_EQ(scanner.Record().TagListing, listing);

  // A missing file returns false with no error text, so a caller cannot tell this failure by
  // ErrorText. The name and size of the previous scan are cleared as well.
  EXPECT_FALSE(scanner.ProcessFile(path + ".missing.jpg"));
  EXPECT_EQ(scanner.Record().ErrorText, "<none>");
  EXPECT_EQ(scanner.Record().FileName, "");
  EXPECT_EQ(scanner.Record().FileSize, -1);

  // A folder with a picture's name exists but cannot be read as a file.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path() / "folder.jpg";
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(scanner.ProcessFile(folder.string()));
  EXPECT_EQ(scanner.Record().ErrorText, "Illegal Exif construction");

  // A FIFO is never opened, since that would wait for a writer: it counts as no file.
  const std::string fifo = (std::filesystem::path(path).parent_path() / "fifo.jpg").string();
  // mkfifo fails when the name is already taken, so the folder must not hold a fifo.jpg
  // beforehand.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(scanner.ProcessFile(fifo));
  EXPECT_EQ(scanner.Record().ErrorText, "<none>");
}

// The content tells a JPEG from a TIFF file; the name plays no part.
TEST_F(ExifScanTest, ContentChoosesThePath) {
  const std::string jpeg = Jpeg({ModelExif("X100")});
  // Padded to 4096 bytes, since the TIFF path refuses a file below 2050.
  const std::string tiff = fixture::TiffFile(kIntel.Tiff({{kIntel.Ascii(0x0110, "X100")}}));
  const Writer big(ByteOrder::Big);
  const std::string bigTiff = fixture::TiffFile(big.Tiff({{big.Ascii(0x0110, "X100")}}));
  struct Case {
    const char* name;
    std::string fileName;
    std::string bytes;
    PictureKind kind;
  };
  const Case cases[] = {
      {"jpg", "a.jpg", jpeg, PictureKind::Jpeg},
      {"jpe", "a.jpe", jpeg, PictureKind::Jpeg},
      {"jpgg", "c.jpgg", jpeg, PictureKind::Jpeg},
      {"no extension", "d", jpeg, PictureKind::Jpeg},
      {"JPEG named tif", "a.tif", jpeg, PictureKind::Jpeg},
      {"tif", "a.tif", tiff, PictureKind::Tiff},
      {"big-endian TIFF named jpg", "a.jpg", bigTiff, PictureKind::Tiff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(scanner.ProcessMemory(c.fileName, c.bytes));
    EXPECT_EQ(scanner.State().Kind, c.kind);
    EXPECT_EQ(scanner.Record().Model, "X100");
  }
  // Follows a successful TIFF scan, so it also shows that the kind is reset.
  EXPECT_FALSE(scanner.ProcessMemory("a.jpg", "GIF89a" + std::string(64, '\0')));
  EXPECT_EQ(scanner.State().Kind, PictureKind::None);
  EXPECT_EQ(scanner.Record().ErrorText, "Not an EXIF file");
}

// The first APP1 with the Exif header is read wherever it stands before the picture data.
TEST_F(ExifScanTest, TheExifBlockIsReadWhereverItStands) {
  const std::string jfif = Segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
  const std::string icc = Segment(0xE2, std::string("ICC_PROFILE\0\x01\x01", 14) + "profile");
  // XMP shares the marker 0xE1 with Exif, so the walk has to look at the payload's header and go
  // on when it does not match.
  const std::string xmp = Segment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>");
  std::vector<std::string> many(30, App(0xE5));
  many.push_back(ModelExif("X100"));
  struct Case {
    const char* name;
    std::vector<std::string> segments;
    std::int32_t exifSegment;
  };
  // Segments are numbered from 1 and the start of image is not counted.
  const Case cases[] = {
      {"first", {ModelExif("X100")}, 1},
      {"after JFIF", {jfif, ModelExif("X100")}, 2},
      {"after JFIF and ICC", {jfif, icc, ModelExif("X100")}, 3},
      {"after an XMP APP1", {jfif, xmp, ModelExif("X100")}, 3},
      {"a later Exif APP1 is not read", {ModelExif("X100"), ModelExif("Y200")}, 1},
      {"after thirty segments", many, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(scanner.ProcessMemory("a.jpg", Jpeg(c.segments)));
    EXPECT_EQ(scanner.Record().Model, "X100");
    EXPECT_EQ(scanner.State().ExifSegment, c.exifSegment);
  }
  // An APP1 after the start of scan belongs to the picture data and is not read.
  const std::string afterScan = Jpeg({jfif}) + ModelExif("X100");
  // Jpeg() already closes its file with a start of scan and an end of image, so the appended block
  // lies behind both.
  EXPECT_FALSE(scanner.ProcessMemory("a.jpg", afterScan));
  EXPECT_EQ(scanner.Record().Model, "");
  // Runs of fill bytes before a marker are skipped.
  const std::string filled = "\xFF\xD8\xFF\xFF\xFF" + ModelExif("X100").substr(1);
  // substr(1) drops the block's own 0xFF, which leaves three of them before 0xE1: two fill bytes
  // and the marker's first byte. The count of 2 below is the Exif segment and the start of scan,
  // so fill bytes add nothing to it.
  ASSERT_TRUE(scanner.ProcessMemory("a.jpg", filled + App(0xDA)));
  EXPECT_EQ(scanner.Record().Model, "X100");
  EXPECT_EQ(scanner.State().SegmentCount, 2);
}

// The picture's own size comes from its frame header, whichever process wrote it, and from
// the first directory of a TIFF file; the Exif data's size is kept apart.
TEST_F(ExifScanTest, PixelSizeFromTheFrameHeader) {
  // Builds a frame header: the sample precision, the height, the width, then three components of 3
  // bytes each. Height comes before width in the file, whereas the table below names the width
  // first.
  const auto frame = [](std::uint8_t marker, int height, int width) {
    const std::string size{static_cast<char>(height >> 8), static_cast<char>(height & 0xFF),
                           static_cast<char>(width >> 8), static_cast<char>(width & 0xFF)};
    return Segment(marker, "\x08" + size + "\x03" + std::string(9, '\x11'));
  };
  // Another size than any frame below, so a mix-up of the two sources cannot pass.
  const std::string exifSize = fixture::ExifSegment(kIntel.Tiff(
      {{kIntel.Pointer(0x8769, {{kIntel.Short(0xA002, {640}), kIntel.Short(0xA003, {480})}})}}));
  // 0xC4 lies among the frame markers but introduces a Huffman table. Read as a frame header,
  // these bytes would give a size of 0x0101, that is 257 by 257.
  const std::string huffman = Segment(0xC4, std::string(20, '\x01'));
  struct Case {
    const char* name;
    std::vector<std::string> segments;
    std::int32_t width;
    std::int32_t height;
  };
  // 65535 is the largest size that 16 bits hold and would turn negative if its bytes were read as
  // signed. A height of 0 means that it is not known yet, so it is reported as absent rather than
  // as 0.
  const Case cases[] = {
      {"baseline", {exifSize, frame(0xC0, 48, 64)}, 64, 48},
      {"progressive after a Huffman table",
       {exifSize, huffman, frame(0xC2, 3000, 4000)},
       4000,
       3000},
      {"arithmetic", {exifSize, frame(0xC9, 1, 65535)}, 65535, 1},
      {"height given later", {exifSize, frame(0xC0, 0, 64)}, 64, kNoCount},
      {"no frame header", {exifSize}, kNoCount, kNoCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(scanner.ProcessMemory("a.jpg", Jpeg(c.segments)));
    EXPECT_EQ(scanner.Record().PixelWidth, c.width);
    EXPECT_EQ(scanner.Record().PixelHeight, c.height);
    EXPECT_EQ(scanner.Record().Width, 640);
    EXPECT_EQ(scanner.Record().Height, 480);
  }
  // The sub-directory names a width of 160 under the same tag; it must not replace the first
  // directory's 3008. Width and height use different formats, and both have to be accepted.
  const std::string tiff = kIntel.Tiff({{kIntel.Long(0x0100, 3008), kIntel.Short(0x0101, {2000}),
                                         kIntel.Pointer(0x8769, {{kIntel.Long(0x0100, 160)}})}});
  ASSERT_TRUE(scanner.ProcessMemory("a.tif", fixture::TiffFile(tiff)));
  EXPECT_EQ(scanner.Record().PixelWidth, 3008);
  EXPECT_EQ(scanner.Record().PixelHeight, 2000);
  // A JPEG's Exif data that names an image size says nothing of the picture itself.
  ASSERT_TRUE(scanner.ProcessMemory("a.jpg", Jpeg({fixture::ExifSegment(tiff)})));
  EXPECT_EQ(scanner.Record().PixelWidth, kNoCount);
}

TEST_F(ExifScanTest, TiffPathReadsTheHeaderInEitherOrder) {
  for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    SCOPED_TRACE(order == ByteOrder::Big ? "MM" : "II");
    const Writer w(order);
    const std::string tiff = w.Tiff({{w.Ascii(0x0110, "T1"), w.Rational(0x829A, {{1, 60}})}});
    ASSERT_TRUE(scanner.ProcessMemory("a.tif", fixture::TiffFile(tiff)));
    EXPECT_EQ(scanner.Record().Model, "T1");
    EXPECT_DOUBLE_EQ(scanner.Record().ExposureTime, 1.0 / 60);
    EXPECT_EQ(scanner.Record().Flash, kNoCount);
    EXPECT_EQ(scanner.State().BigEndian, order == ByteOrder::Big);
    // The file has 4096 bytes, but a fixed amount is kept: 2042, which is 8, the size of a TIFF
    // header, less than the 2050 bytes a file must have.
    EXPECT_EQ(scanner.State().ExifData.size(), 2042u);
  }
  // Exactly 2050 bytes is enough.
  const std::string exact = kIntel.Tiff({{kIntel.Ascii(0x0110, "T1")}});
  // One byte less is the failing 2049-byte row of FailureTable, so the two tests pin the limit
  // from both sides.
  EXPECT_TRUE(scanner.ProcessMemory("a.tif", exact + std::string(2050 - exact.size(), '\0')));
}

TEST_F(ExifScanTest, CcdWidthFromTheFocalPlane) {
  // An unknown unit leaves the factor at 0, so the width comes out as 0.
  for (const auto& [unit, expected] :
       {std::pair{2, 640 * 1000.0 / 200}, {3, 640 * 10.0 / 200}, {4, 640 * 1.0 / 200}, {9, 0.0}}) {
    SCOPED_TRACE(unit);
    const Writer& w = kIntel;
    // The cast is needed because a braced list for Short() does not accept an int that might not
    // fit 16 bits.
    const std::uint16_t units = static_cast<std::uint16_t>(unit);
    const std::string tiff =
        w.Tiff({{w.Pointer(0x8769, {{w.Short(0xA002, {640}), w.Rational(0xA20E, {{200, 1}}),
                                     w.Short(0xA210, {units})}})}});
    ASSERT_TRUE(scanner.ProcessMemory("a.jpg", Jpeg({fixture::ExifSegment(tiff)})));
    // The width is the pixel count times the unit's factor, divided by the resolution: for unit 3
    // that is 640 * 10 / 200 = 32.
    EXPECT_DOUBLE_EQ(scanner.Record().CCDWidth, expected);
    EXPECT_EQ(scanner.Record().Width, 640);
  }
}

}  // namespace
}  // namespace framara
