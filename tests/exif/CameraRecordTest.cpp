// The camera info record, and the agreement of this reader with exiftool on the fixture files.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "ExifFixture.h"
#include "TestFiles.h"
#include "exif/CameraInfo.h"
#include "exif/ExifReader.h"

namespace framara {
namespace {

using fixture::ByteOrder;
using fixture::Writer;

// Writes small picture files to disk, scans them and checks the outcome at two levels. The first
// test passes each ExifScan through CameraInfoOf, which hands on the values of a good scan and
// leaves its texts empty for a failed one. The second compares the scanner's own record with the
// lines that exiftool, run as a child process, prints for the same files, and it is skipped where
// that program cannot be run.
TEST(CameraRecordTest, CopiesOnlyAfterASuccessfulScan) {
  const Writer w(ByteOrder::Little);
  // The length of 6 is given because a string made from the bare literal would stop at its first
  // zero byte.
  const std::string padded = std::string("D70\0\0\0", 6);
  const std::string good = fixture::WriteTestFile(
      "good.jpg", fixture::Jpeg({fixture::ExifSegment(
                      w.Tiff({{w.Bytes(0x0110, 2, padded), w.Ascii(0x0132, "2004:01:02 03:04:05"),
                               w.Pointer(0x8769, {{w.Rational(0x829A, {{1, 500}}),
                                                   w.Rational(0x829D, {{11, 1}})}})}}))}));
  const std::string noExposure = fixture::WriteTestFile(
      "no-exposure.jpg",
      fixture::Jpeg({fixture::ExifSegment(w.Tiff({{w.Ascii(0x0110, "Second")}}))}));
  const std::string broken = fixture::WriteTestFile(
      "broken.jpg", fixture::Jpeg({fixture::ExifSegment(
                        w.Tiff({{w.Ascii(0x0110, "Broken"), w.Raw(0x0112, 0, 1, 0)}}))}));

  const CameraInfo first = CameraInfoOf(ScanExifFile(good));
  EXPECT_TRUE(first.Valid);
  EXPECT_EQ(first.Model, std::string("D70\0\0", 5));  // zero bytes kept, the last one dropped
  EXPECT_EQ(first.DateTime, "2004:01:02 03:04:05");
  EXPECT_DOUBLE_EQ(first.ExposureTime.value_or(0), 0.002);
  EXPECT_DOUBLE_EQ(first.FNumber.value_or(0), 11.0);

  // The next scan starts from the initial values, not from the last file's.
  const CameraInfo second = CameraInfoOf(ScanExifFile(noExposure));
  EXPECT_TRUE(second.Valid);
  EXPECT_EQ(second.Model, "Second");
  EXPECT_EQ(second.ExposureTime, std::nullopt);
  EXPECT_EQ(second.FNumber, std::nullopt);

  const ExifScan brokenScan = ScanExifFile(broken);
  const CameraInfo third = CameraInfoOf(brokenScan);
  EXPECT_FALSE(third.Valid);
  EXPECT_EQ(brokenScan.Record.Model, "Broken");  // the reader kept what it read ...
  EXPECT_EQ(third.Model, "");                    // ... but the record copies nothing
  EXPECT_EQ(third.DateTime, "");
}

// exiftool's values of one file: make, model, exposure time and f-number, "-" when absent.
std::vector<std::string> ExiftoolValues(const std::string& path) {
  // The order of the tag options fixes the order of the lines. With -f an absent tag still prints
  // a dash, so the positions do not shift, and -n gives plain numbers instead of worded values.
  const std::string command =
      "exiftool -s3 -f -n -Make -Model -ExposureTime -FNumber '" + path + "' 2>/dev/null";
  // With pclose as the deleter the pipe is closed and the child waited for on each way out; a null
  // pipe is not passed to it.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<std::string> lines;
  if (!pipe) return lines;
  std::array<char, 256> line{};
  while (std::fgets(line.data(), line.size(), pipe.get()) != nullptr) {
    std::string text = line.data();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    lines.push_back(text);
  }
  return lines;
}

// Default stream formatting keeps six significant digits, so 1/125 becomes 0.008 and 56/10 becomes
// 5.6, and the numbers can be compared as text.
std::string Shortest(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

TEST(CameraRecordTest, AgreesWithExiftool) {
  if (std::system("exiftool -ver >/dev/null 2>&1") != 0) GTEST_SKIP() << "exiftool not found";
  ExifScanner scanner;
  for (const fixture::CameraFile& file : fixture::CameraFiles()) {
    SCOPED_TRACE(file.Name);
    const std::string path = fixture::WriteTestFile(file.Name, file.Bytes);
    ASSERT_TRUE(scanner.ProcessFile(path));
    const std::vector<std::string> expected = ExiftoolValues(path);
    // Asserted rather than expected, since the lines below index four elements.
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(scanner.Record().Make, expected[0]);
    EXPECT_EQ(scanner.Record().Model, expected[1]);
    EXPECT_EQ(Shortest(scanner.Record().ExposureTime), expected[2]);
    EXPECT_EQ(Shortest(scanner.Record().FNumber), expected[3]);
  }
}

}  // namespace
}  // namespace framara
