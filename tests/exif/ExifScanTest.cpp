// The file scan: paths by extension, the JPEG segment walk and its slots, the TIFF header, and
// what the scan returns for each kind of failure.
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

// Little-endian writer for tests that do not depend on byte order;
// TiffPathReadsTheHeaderInEitherOrder covers both orders.
const Writer kIntel(ByteOrder::Little);

// With its closing zero byte "X100" takes 5 bytes, more than the 4 an entry can hold, so the text
// lands after the directory. FailureTable cuts the file inside that text.
std::string ModelExif(const std::string& model) {
  return fixture::ExifSegment(kIntel.Tiff({{kIntel.Ascii(0x0110, model)}}));
}

std::string Comment() {
  return Segment(0xFE, "a comment");
}
// The payload does not begin with the Exif header, so even with marker 0xE1 this segment fails the
// header check.
std::string App(std::uint8_t marker) {
  return Segment(marker, "payload");
}

class ExifScanTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, but the cases inside one test share this scanner.
  // Their expectations therefore also show that a scan clears what the one before it left behind.
  ExifScanner scanner;
};

TEST_F(ExifScanTest, FailureTable) {
  const std::string camera = Jpeg({ModelExif("X100")});
  // Keeps only "X1" of the model text, so the APP1 length promises more bytes than the file has.
  const std::string exifOnlyCut = camera.substr(0, camera.find("X100") + 2);
  // The comment segment has 2 marker bytes, 2 length bytes and 12 payload bytes, so its first 8
  // bytes leave 4 of the payload. The complete Exif segment before it must still be read.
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
  // A cut inside a marker or a length fails the scan, while a cut inside a payload leaves the
  // result true. A comment or an APP1 segment is enough for true even when no Exif data can be
  // used; an APP0 segment alone is not. Literals built with an explicit length hold zero bytes, at
  // which construction from a plain pointer would stop.
  const Case cases[] = {
      {"other extension", "picture.png", camera, false, "Not an EXIF file", ""},
      {"no start of image", "a.jpg", "\xFF\xD9" + camera.substr(2), false, "Not an EXIF file", ""},
      {"only an APP0 segment", "a.jpg", Jpeg({App(0xE0)}), false, "Not an EXIF file", ""},
      {"TIFF without byte order", "a.tif", std::string(4096, 'x'), false, "Not an EXIF file", ""},
      {"comment but no Exif", "a.jpg", Jpeg({Comment()}), true, "<none>", ""},
      {"Exif header wrong", "a.jpg", Jpeg({Segment(0xE1, "Exig\0\0II*\0")}), true, "<none>", ""},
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
    // Entries read before a bad one stay in the record: the last row fails at format 0 but still
    // reports "X100".
    EXPECT_EQ(scanner.Record().Model, c.model);
    // No row holds an exposure time, so the field must keep -1, its value for "not found".
    EXPECT_EQ(scanner.Record().ExposureTime, -1.0);
  }
}

TEST_F(ExifScanTest, FilesOnDiskTakeTheSamePath) {
  const std::string bytes = Jpeg({ModelExif("X100")});
  const std::string path = fixture::WriteTestFile("disk.jpg", bytes);
  ASSERT_TRUE(scanner.ProcessFile(path));
  EXPECT_EQ(scanner.Record().FileName, path);
  EXPECT_EQ(scanner.Record().FileSize, static_cast<std::int32_t>(bytes.size()));
  EXPECT_GT(scanner.Record().FileDate, 36526.0);  // after the year 2000
  EXPECT_EQ(scanner.Record().Model, "X100");
  // Copied, because the next scan replaces the record.
  const std::string listing = scanner.Record().TagListing;
  ASSERT_TRUE(scanner.ProcessMemory("disk.jpg", bytes));
  EXPECT_EQ(scanner.Record().TagListing, listing);

  // A missing file gives false but no error text, so the text alone does not tell success from
  // failure. Name and size are back at their unset values, not those of disk.jpg.
  EXPECT_FALSE(scanner.ProcessFile(path + ".missing.jpg"));
  EXPECT_EQ(scanner.Record().ErrorText, "<none>");
  EXPECT_EQ(scanner.Record().FileName, "");
  EXPECT_EQ(scanner.Record().FileSize, -1);

  // A folder with a picture's name exists but cannot be read as a file.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path() / "folder.jpg";
  // An existing folder is no error for this call.
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(scanner.ProcessFile(folder.string()));
  EXPECT_EQ(scanner.Record().ErrorText, "Illegal Exif construction");

  // A FIFO is never opened, since that would wait for a writer: it counts as no file.
  const std::string fifo = (std::filesystem::path(path).parent_path() / "fifo.jpg").string();
  // mkfifo fails when the name is taken, so the test folder must not hold a fifo.jpg beforehand.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(scanner.ProcessFile(fifo));
  EXPECT_EQ(scanner.Record().ErrorText, "<none>");
}

TEST_F(ExifScanTest, ExtensionsChooseThePath) {
  const std::string jpeg = Jpeg({ModelExif("X100")});
  // Both files carry the same model, so Model shows whether a file was read, whichever path it
  // took.
  const std::string tiff = fixture::TiffFile(kIntel.Tiff({{kIntel.Ascii(0x0110, "X100")}}));
  struct Case {
    const char* name;
    std::string fileName;
    bool isTiff;
    bool read;
  };
  // Upper and lower case count alike, and the dot must be in the last part of the path: "x.jpg/a"
  // has no extension.
  const Case cases[] = {
      {"jpg", "a.jpg", false, true},
      {"JPG", "dir.x/A.JPG", false, true},
      {"jpeg", "a.jpeg", false, true},
      {"Jpeg", "a.Jpeg", false, true},
      {"tif", "a.tif", true, true},
      {"TIFF", "a.TIFF", true, true},
      {"jpe", "a.jpe", false, false},
      {"no extension", "jpg", false, false},
      {"dot in folder only", "x.jpg/a", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scanner.ProcessMemory(c.fileName, c.isTiff ? tiff : jpeg), c.read);
    EXPECT_EQ(scanner.Record().Model, c.read ? "X100" : "");
    // A refused name takes neither path, so the flag is compared only after a successful read.
    if (c.read) {
      EXPECT_EQ(scanner.State().TiffFile, c.isTiff);
    }
  }
}

TEST_F(ExifScanTest, SlotRules) {
  struct Case {
    const char* name;
    std::vector<std::string> segments;
    bool result;
    std::string model;
    std::int32_t exifSegment;
    std::int32_t commentSegment;
  };
  // Slots count from 1. An Exif segment that would land in slot 3 is dropped without using the
  // slot up, so the comment after it gets number 3 and makes the scan succeed with an empty model.
  // With two APP1 segments, ExifSegment names the later one although the model came from the
  // first.
  const Case cases[] = {
      {"APP0 then Exif in slot 2", {App(0xE0), ModelExif("X100")}, true, "X100", 2, -1},
      {"Exif in slot 3 is dropped", {App(0xE0), App(0xE2), ModelExif("X100")}, false, "", -1, -1},
      {"dropped slot is reused",
       {App(0xE0), App(0xE2), ModelExif("X100"), Comment()},
       true,
       "",
       -1,
       3},
      {"second APP1 is checked too", {ModelExif("X100"), App(0xE1)}, true, "X100", 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scanner.ProcessMemory("a.jpg", Jpeg(c.segments)), c.result);
    EXPECT_EQ(scanner.Record().Model, c.model);
    // -1 stands for no such segment.
    EXPECT_EQ(scanner.State().ExifSegment, c.exifSegment);
    EXPECT_EQ(scanner.State().CommentSegment, c.commentSegment);
  }
  // The failed header check of the second APP1 still set Flash back to 0.
  scanner.ProcessMemory("a.jpg", Jpeg({ModelExif("X100"), App(0xE1)}));
  EXPECT_EQ(scanner.Record().Flash, 0);
}

TEST_F(ExifScanTest, WalkStopsAfterTwentySegmentsAndSkipsFillBytes) {
  std::string bytes = "\xFF\xD8" + ModelExif("X100");
  // One Exif segment and 19 others make exactly 20.
  for (int i = 0; i < 19; ++i) bytes += App(0xE5);
  // Nothing follows: reading one more marker would fail the scan.
  ASSERT_TRUE(scanner.ProcessMemory("a.jpg", bytes));
  EXPECT_EQ(scanner.State().SegmentCount, 20);
  EXPECT_EQ(scanner.Record().Model, "X100");

  // substr(1) drops the segment's own 0xFF, so three 0xFF bytes stand before 0xE1: two fill bytes
  // and the one that belongs to the marker.
  const std::string filled = "\xFF\xD8\xFF\xFF\xFF" + ModelExif("X100").substr(1);
  ASSERT_TRUE(scanner.ProcessMemory("a.jpg", filled + App(0xDA)));
  EXPECT_EQ(scanner.Record().Model, "X100");
  // The start of scan ends the walk and is counted too: the Exif segment and 0xDA make 2.
  EXPECT_EQ(scanner.State().SegmentCount, 2);
}

TEST_F(ExifScanTest, TiffPathReadsTheHeaderInEitherOrder) {
  for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    SCOPED_TRACE(order == ByteOrder::Big ? "MM" : "II");
    const Writer w(order);
    // "T1" with its zero byte fits in the entry, while the 8 bytes of the rational are reached
    // through an offset, so each byte order is tested with both ways of storing a value.
    const std::string tiff = w.Tiff({{w.Ascii(0x0110, "T1"), w.Rational(0x829A, {{1, 60}})}});
    ASSERT_TRUE(scanner.ProcessMemory("a.tif", fixture::TiffFile(tiff)));
    EXPECT_EQ(scanner.Record().Model, "T1");
    EXPECT_DOUBLE_EQ(scanner.Record().ExposureTime, 1.0 / 60);
    EXPECT_EQ(scanner.Record().Flash, -1);  // not reset on the TIFF path
    EXPECT_EQ(scanner.State().BigEndian, order == ByteOrder::Big);
    // The file has 4096 bytes, but only 2042 are kept; with the 8 bytes of the TIFF header that
    // makes 2050, the smallest size accepted below.
    EXPECT_EQ(scanner.State().ExifData.size(), 2042u);
  }
  // Exactly 2050 bytes is enough.
  const std::string exact = kIntel.Tiff({{kIntel.Ascii(0x0110, "T1")}});
  EXPECT_TRUE(scanner.ProcessMemory("a.tif", exact + std::string(2050 - exact.size(), '\0')));
}

TEST_F(ExifScanTest, CcdWidthFromTheFocalPlane) {
  // An unknown unit leaves the factor at 0, so the width comes out as 0.
  for (const auto& [unit, expected] :
       {std::pair{2, 640 * 1000.0 / 200}, {3, 640 * 10.0 / 200}, {4, 640 * 1.0 / 200}, {9, 0.0}}) {
    SCOPED_TRACE(unit);
    const Writer& w = kIntel;
    // The cast is needed because a braced list of 16-bit values does not accept an int variable.
    const std::uint16_t units = static_cast<std::uint16_t>(unit);
    const std::string tiff =
        w.Tiff({{w.Pointer(0x8769, {{w.Short(0xA002, {640}), w.Rational(0xA20E, {{200, 1}}),
                                     w.Short(0xA210, {units})}})}});
    ASSERT_TRUE(scanner.ProcessMemory("a.jpg", Jpeg({fixture::ExifSegment(tiff)})));
    // The width is the pixel count times the unit's factor, divided by the resolution: for unit 3,
    // 640 * 10 / 200 = 32.
    EXPECT_DOUBLE_EQ(scanner.Record().CCDWidth, expected);
    EXPECT_EQ(scanner.Record().Width, 640);
  }
}

}  // namespace
}  // namespace framara
