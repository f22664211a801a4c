/*
 * Checks that camera fields written into an Exif payload come back unchanged, and that nothing
 * else is written with them. Most tests start from one filled CameraFields, turn it into a
 * payload, and read it back by separate routes: the payload reader, the project's scan over a
 * framed JPEG, and the exiftool program. Two tests turn to harder input for the reading side: a
 * block built by the fixture's writer with data that must be ignored, and a block cut at
 * successive lengths. Loops over byte order and over case tables name the failing case through
 * SCOPED_TRACE.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ExifFixture.h"
#include "TestFiles.h"
#include "exif/ExifReader.h"
#include "exif/ExifWriter.h"
#include "support/MemoryJpeg.h"

namespace framara {
namespace {

using fixture::ByteOrder;

// Sets every field that the tests compare, so a field lost on the way shows up as a difference.
// Callers rely on these exact values: the scan and exiftool tests repeat them as literals.
CameraFields FullCamera() {
  CameraFields camera;
  camera.Make = "Maker Co";
  camera.Model = "Alpha 7";
  camera.Artist = "Ann Example";
  // The explicit length keeps the zero byte that parts photographer from editor: 15 bytes, the
  // zero, then 14 bytes make 30. Built from the bare literal, the string would end after
  // "Example".
  camera.Copyright = std::string("(c) Ann Example\0(c) Bob Editor", 30);
  camera.Orientation = 6;
  camera.DateTimeOriginal = "2024:05:17 14:03:59";
  camera.ExposureTime = ExifRational{1, 250};
  camera.FNumber = ExifRational{28, 10};
  camera.Iso = 400;
  camera.FocalLength = ExifRational{50, 1};
  camera.LensModel = "FE 50mm F1.8";
  return camera;
}

// A framed picture as the writer's block would reach a reader: start of image, the Exif
// APP1, then the segments of a tiny real JPEG.
std::string JpegWithExif(const std::string& payload) {
  // The picture is only 8 by 8 pixels, so a test that reads another size must have got it from the
  // Exif tags.
  const std::string tiny = testing::EncodeMemoryJpeg(8, 8, 1, JCS_GRAYSCALE, JCS_GRAYSCALE,
                                                     std::vector<std::uint8_t>(64, 128));
  return tiny.substr(0, 2) + fixture::Segment(0xE1, payload) + tiny.substr(2);
}

// Keeps the order and any repeats of the directory, so comparing the result with a list checks
// sorting and duplicates as well as presence.
std::vector<std::uint16_t> TagsOf(const std::vector<ExifEntry>& directory) {
  std::vector<std::uint16_t> tags;
  for (const ExifEntry& entry : directory) tags.push_back(entry.Tag);
  return tags;
}

// The block holds exactly the expected tags in ascending order, and the writer's own reader
// gives every field back, in both byte orders and with any field left out.
TEST(ExifWriterTest, BlockHoldsTheGivenFieldsAndNothingElse) {
  // Left untouched to show what is written without any camera field: orientation, the pointer to
  // the Exif directory, the version and the two size tags.
  CameraFields sizeOnly;
  CameraFields someFields;
  someFields.Model = "Pocket 2";
  someFields.FNumber = ExifRational{4, 1};
  struct Case {
    const char* name;
    CameraFields camera;
    bool bigEndian;
    std::vector<std::uint16_t> firstTags, exifTags;
  };
  const Case cases[] = {
      {"all fields, big-endian",
       FullCamera(),
       true,
       {0x010F, 0x0110, 0x0112, 0x013B, 0x8298, 0x8769},
       {0x829A, 0x829D, 0x8827, 0x9000, 0x9003, 0x920A, 0xA002, 0xA003, 0xA434}},
      {"all fields, little-endian",
       FullCamera(),
       false,
       {0x010F, 0x0110, 0x0112, 0x013B, 0x8298, 0x8769},
       {0x829A, 0x829D, 0x8827, 0x9000, 0x9003, 0x920A, 0xA002, 0xA003, 0xA434}},
      {"no camera field", sizeOnly, true, {0x0112, 0x8769}, {0x9000, 0xA002, 0xA003}},
      {"model and f-number",
       someFields,
       false,
       {0x0110, 0x0112, 0x8769},
       {0x829D, 0x9000, 0xA002, 0xA003}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string payload = BuildExifPayload(c.camera, 1234, 567, c.bigEndian);
    const std::optional<ExifPayloadReader> reader = ExifPayloadReader::Open(payload);
    // The reader is an optional that the following lines dereference, so a payload that fails to
    // open has to end the test here.
    ASSERT_TRUE(reader);
    const std::vector<ExifEntry> first = reader->Directory(reader->FirstDirectory());
    EXPECT_EQ(TagsOf(first), c.firstTags);
    // The value of tag 0x8769 is the offset of the Exif directory. It is followed by hand, so the
    // second tag list is checked apart from CameraFieldsOf.
    const std::optional<std::uint32_t> exifOffset = reader->Unsigned(*FindEntry(first, 0x8769));
    ASSERT_TRUE(exifOffset);
    const std::vector<ExifEntry> exif = reader->Directory(*exifOffset);
    EXPECT_EQ(TagsOf(exif), c.exifTags);
    // Orientation is compared in the case without camera fields too, where the tag carries the
    // default of CameraFields.
    EXPECT_EQ(reader->Unsigned(*FindEntry(first, 0x0112)), c.camera.Orientation);
    EXPECT_EQ(reader->Unsigned(*FindEntry(exif, 0xA002)), 1234u);
    EXPECT_EQ(reader->Unsigned(*FindEntry(exif, 0xA003)), 567u);
    EXPECT_EQ(CameraFieldsOf(payload), c.camera);
  }
}

TEST(ExifWriterTest, TextsAreCutAtTheirFirstZeroByteAndTheirLimit) {
  CameraFields camera;
  // Ten bytes take in the zero and "tail"; only the five before the zero may survive.
  camera.Make = std::string("Short\0tail", 10);
  camera.Model = std::string(1000, 'M');
  camera.LensModel = "";
  camera.Copyright = std::string("Mine\0Theirs\0more", 17);
  const CameraFields back = CameraFieldsOf(BuildExifPayload(camera, 1, 1));
  EXPECT_EQ(back.Make, "Short");
  EXPECT_EQ(back.Copyright, std::string("Mine\0Theirs", 11)) << "a copyright keeps two parts";
  EXPECT_EQ(back.Model, std::string(kMaxExifTextBytes, 'M'));
  // An empty text reads back as an absent field, not as an empty string.
  EXPECT_EQ(back.LensModel, std::nullopt);
}

// The project's own scan reads the written block as a valid Exif segment.
TEST(ExifWriterTest, TheScanReadsTheBlockBack) {
  for (const bool bigEndian : {true, false}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const std::string jpeg = JpegWithExif(BuildExifPayload(FullCamera(), 640, 427, bigEndian));
    const ExifScan scan = ScanExifMemory("framed.jpg", jpeg);
    ASSERT_TRUE(scan.Read);
    const ExifRecord& record = scan.Record;
    EXPECT_EQ(record.ErrorText, "<none>");
    EXPECT_EQ(record.Make, "Maker Co");
    EXPECT_EQ(record.Model, "Alpha 7");
    EXPECT_EQ(record.DateTime, "2024:05:17 14:03:59");
    // The scan gives rationals as doubles, so 1/250 is compared as 0.004 and 28/10 as 2.8.
    EXPECT_DOUBLE_EQ(record.ExposureTime, 1.0 / 250);
    EXPECT_DOUBLE_EQ(record.FNumber, 2.8);
    EXPECT_DOUBLE_EQ(record.FocalLength, 50.0);
    EXPECT_EQ(record.Width, 640);
    EXPECT_EQ(record.Height, 427);
    EXPECT_NE(record.TagListing.find("ISOSpeedRatings = 400"), std::string::npos);
    // The degree sign is the single byte B0, not its two-byte UTF-8 form. The space after it also
    // ends the hex escape.
    EXPECT_NE(record.TagListing.find("Orientation = CounterClockwise 90\xB0 (6)"),
              std::string::npos)
        << record.TagListing;
    EXPECT_NE(record.TagListing.find("Artist = \"Ann Example\""), std::string::npos);
    EXPECT_NE(record.TagListing.find("\"FE 50mm F1.8\""), std::string::npos);
  }
}

// What exiftool prints for the given tags of a file, as tag name -> value (numbers as
// numbers), plus its warnings under "Warning".
std::map<std::string, std::string> ExiftoolTags(const std::string& path) {
  // Position data, maker notes and the thumbnail are requested only so that their presence would
  // add keys to the map and fail the comparison. Error output is merged in, so complaints land in
  // the map as well.
  const std::string command =
      "exiftool -s2 -n -Warning -Make -Model -Orientation -Artist -Copyright -DateTimeOriginal "
      "-ExposureTime "
      "-FNumber -ISO -FocalLength -LensModel -ExifImageWidth -ExifImageHeight -ExifVersion "
      "-GPS:all -MakerNotes:all -ThumbnailImage '" +
      path + "' 2>&1";
  std::map<std::string, std::string> tags;
  // The deleter closes the pipe on every way out, and unique_ptr does not call it when popen
  // returned null.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return tags;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe.get())) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // Splits at the first colon followed by a space, which comes right after the tag name. The
    // colons inside "2024:05:17 14:03:59" have no space after them and stay in the value.
    const std::size_t colon = text.find(": ");
    if (colon == std::string::npos) {
      // Appends, so several lines without a tag name are all kept in the one entry.
      tags["Warning"] += text;
    } else {
      tags[text.substr(0, colon)] = text.substr(colon + 2);
    }
  }
  return tags;
}

TEST(ExifWriterTest, ExiftoolReadsEveryFieldBack) {
  // The shell's lookup returns non-zero when the program is not found; the test is then skipped
  // rather than failed.
  if (std::system("command -v exiftool > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "exiftool is not installed";
  }
  for (const bool bigEndian : {true, false}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const std::string path =
        fixture::WriteTestFile(bigEndian ? "exiftool-mm.jpg" : "exiftool-ii.jpg",
                               JpegWithExif(BuildExifPayload(FullCamera(), 640, 427, bigEndian)));
    // The whole map is compared, so an extra tag fails as surely as a missing one. ExifVersion is
    // not among the camera fields; the writer adds it by itself.
    const std::map<std::string, std::string> expected = {
        {"Make", "Maker Co"},
        {"Model", "Alpha 7"},
        {"Orientation", "6"},
        {"Artist", "Ann Example"},
        {"Copyright", "(c) Ann Example.(c) Bob Editor"},  // -n shows the zero byte as "."
        {"DateTimeOriginal", "2024:05:17 14:03:59"},
        {"ExposureTime", "0.004"},
        {"FNumber", "2.8"},
        {"ISO", "400"},
        {"FocalLength", "50"},
        {"LensModel", "FE 50mm F1.8"},
        {"ExifImageWidth", "640"},
        {"ExifImageHeight", "427"},
        {"ExifVersion", "0232"},
    };
    // No warning, no position data, no maker note, no thumbnail: nothing beyond these.
    EXPECT_EQ(ExiftoolTags(path), expected);
  }
}

// Fields of a camera's own block, built by the test's independent writer with position
// data, a maker note and a thumbnail directory that must all stay behind.
TEST(ExifWriterTest, CameraFieldsComeFromIfd0AndTheExifDirectoryOnly) {
  for (const ByteOrder order : {ByteOrder::Big, ByteOrder::Little}) {
    SCOPED_TRACE(order == ByteOrder::Big ? "big-endian" : "little-endian");
    const fixture::Writer w(order);
    const fixture::Directory gps({w.Ascii(0x0001, "N"), w.Rational(0x0002, {{37, 1}})});
    // Holds the awkward values: 10/2000 must come back unreduced, 128000 does not fit the 16-bit
    // sensitivity and is expected as 0xFFFF, and 0/0 has to leave the focal length absent.
    const fixture::Directory exif({
        w.Rational(0x829A, {{10, 2000}}),
        w.Rational(0x829D, {{56, 10}}),
        w.Long(0x8827, 128000),  // a sensitivity beyond 16 bits, stored as LONG
        w.Ascii(0x9003, "2023:01:02 03:04:05"),
        w.Rational(0x920A, {{0, 0}}),  // an unknown focal length
        w.Bytes(0x927C, 7, std::string(40, 'n')),
        w.Ascii(0xA434, "Zoom 24-70"),
    });
    // Uses the same tag as the camera's maker, so a reader that went on into this directory could
    // replace "Camera Works".
    const fixture::Directory thumbnail({w.Ascii(0x010F, "Thumbnail maker")});
    const fixture::Directory first(
        {w.Ascii(0x010F, "Camera Works"), w.Ascii(0x0110, "CW-1"), w.Short(0x0112, {6}),
         w.Ascii(0x013B, "Ann Example"), w.Bytes(0x8298, 2, std::string(" \0(c) Bob\0", 11)),
         w.Pointer(0x8769, exif), w.Pointer(0x8825, gps)},
        std::make_shared<fixture::Directory>(thumbnail));
    const std::string payload = std::string(kExifPayloadHeader) + w.Tiff(first);

    CameraFields expected;
    expected.Make = "Camera Works";
    expected.Model = "CW-1";
    expected.Artist = "Ann Example";
    // The lone space stands in for the missing photographer and must stay, or the editor's name
    // would move into the first part. The two trailing zero bytes go, which takes the stored 11
    // bytes to 9.
    expected.Copyright = std::string(" \0(c) Bob", 9);  // an editor's copyright alone
    expected.Orientation = 6;
    expected.DateTimeOriginal = "2023:01:02 03:04:05";
    expected.ExposureTime = ExifRational{10, 2000};
    expected.FNumber = ExifRational{56, 10};
    expected.Iso = 0xFFFF;
    expected.LensModel = "Zoom 24-70";
    EXPECT_EQ(CameraFieldsOf(payload), expected);
    EXPECT_EQ(ExifOrientationOf(payload), 6);
  }
}

// A block cut anywhere never gives a field a wrong value: each field read from a cut block
// is either absent or what the whole block holds.
TEST(ExifWriterTest, ACutBlockGivesOnlyTrueFields) {
  const std::string payload = BuildExifPayload(FullCamera(), 10, 10);
  const CameraFields whole = FullCamera();
  // Covers the empty block up to one byte short of the whole; the complete payload is left to the
  // other tests.
  for (std::size_t length = 0; length < payload.size(); ++length) {
    SCOPED_TRACE(length);
    const CameraFields cut = CameraFieldsOf(std::string_view(payload).substr(0, length));
    const auto trueOrAbsent = [](const auto& field, const auto& value) {
      return !field || field == value;
    };
    EXPECT_TRUE(trueOrAbsent(cut.Make, whole.Make));
    EXPECT_TRUE(trueOrAbsent(cut.Model, whole.Model));
    EXPECT_TRUE(trueOrAbsent(cut.Artist, whole.Artist));
    EXPECT_TRUE(trueOrAbsent(cut.Copyright, whole.Copyright));
    // Orientation is not optional like the other fields: when it can't be read it is 1, so that
    // value counts as absent here.
    EXPECT_TRUE(cut.Orientation == 1 || cut.Orientation == whole.Orientation);
    EXPECT_TRUE(trueOrAbsent(cut.DateTimeOriginal, whole.DateTimeOriginal));
    EXPECT_TRUE(trueOrAbsent(cut.ExposureTime, whole.ExposureTime));
    EXPECT_TRUE(trueOrAbsent(cut.FNumber, whole.FNumber));
    EXPECT_TRUE(trueOrAbsent(cut.Iso, whole.Iso));
    EXPECT_TRUE(trueOrAbsent(cut.FocalLength, whole.FocalLength));
    EXPECT_TRUE(trueOrAbsent(cut.LensModel, whole.LensModel));
  }
  // The length is given because the zeros would otherwise end the view after "Exif". These ten
  // bytes stop right before the offset of the first directory, so there is nothing to follow.
  EXPECT_EQ(CameraFieldsOf(std::string_view("Exif\0\0MM\0\x2A", 10)), CameraFields{});
  EXPECT_EQ(CameraFieldsOf("JFIF"), CameraFields{});
}

}  // namespace
}  // namespace framara
