// framara-cli exif: the JSON report of each file and the usage errors.
#include <gtest/gtest.h>

#include <sstream>

#include "CliFolder.h"
#include "cli/ExifCommand.h"

namespace framara::cli {
namespace {

// A little-endian Exif JPEG: Make "Canon", Model "M" + byte 0xB0 + a zero byte, ExposureTime
// 1/125 and FNumber 28/10.
std::string CameraJpeg() {
  // Offsets count from the "II" header. The directory takes 8 + 2 + 4 * 12 + 4 = 62 bytes, so
  // "Canon" lies at 0x3E, the exposure time at 0x44 and the aperture at 0x4C. The length is given
  // because the literal holds zero bytes and would otherwise end at the first one.
  const std::string tiff = std::string(
      "II\x2A\0\x08\0\0\0"
      "\x04\0"
      "\x0F\x01\x02\0\x06\0\0\0\x3E\0\0\0"
      "\x10\x01\x02\0\x04\0\0\0M\xB0\0\0"
      "\x9A\x82\x05\0\x01\0\0\0\x44\0\0\0"
      "\x9D\x82\x05\0\x01\0\0\0\x4C\0\0\0"
      "\0\0\0\0"
      "Canon\0"
      "\x01\0\0\0\x7D\0\0\0"
      "\x1C\0\0\0\x0A\0\0\0",
      84);
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  // The segment length counts its own two bytes but not the marker: 6 + 84 + 2 = 92, stored high
  // byte first.
  const std::size_t length = payload.size() + 2;
  return std::string("\xFF\xD8\xFF\xE1", 4) + static_cast<char>(length >> 8) +
         static_cast<char>(length & 0xFF) + payload + std::string("\xFF\xDA\0\x02", 4);
}

class ExifCommandTest : public CliFolder {
 protected:
  // Both streams are emptied first, so a test that calls this repeatedly sees the text of the
  // latest call alone.
  int Run(const std::vector<std::string>& arguments) {
    out_.str("");
    err_.str("");
    return RunExifCommand(arguments, out_, err_);
  }
  std::ostringstream out_;
  std::ostringstream err_;
};

// Every readable file in order, a value the file does not give as null; a file that cannot be
// read is told on the error stream and fails the command.
TEST_F(ExifCommandTest, ReportsEveryReadableFileInOrder) {
  const std::string camera = PathOf("camera.JPG");
  Put(camera, CameraJpeg());
  const std::string missing = PathOf("missing.jpg");
  const std::string again = PathOf("again");
  Put(again, CameraJpeg());
  const std::string report =
      "\"valid\": true, \"errorText\": null, \"make\": \"Canon\", "
      "\"model\": \"M\xC2\xB0\\u0000\", \"dateTime\": null, \"userComment\": null, "
      "\"width\": null, \"height\": null, \"pixelWidth\": null, \"pixelHeight\": null, "
      "\"flash\": null, \"fileSize\": " +
      std::to_string(CameraJpeg().size()) +
      ", \"focalLength\": null, \"exposureTime\": 0.008, \"fNumber\": 2.8, "
      "\"subjectDistance\": null, \"ccdWidth\": null, \"makerNoteDecoded\": false, "
      "\"makerName\": null, \"caption\": \"M\xC2\xB0 ( E : 1/125 \\\" , A : 2.8 )\"}";
  ASSERT_EQ(Run({camera, missing, again}), 1);
  EXPECT_EQ(out_.str(), "[\n  {\"file\": \"" + camera + "\", " + report + ",\n  {\"file\": \"" +
                            again + "\", " + report + "\n]\n");
  EXPECT_EQ(err_.str(), "framara-cli exif: " + missing + ": No such file or directory\n");
  ASSERT_EQ(Run({camera}), 0);
  EXPECT_EQ(err_.str(), "");
}

// A picture whose record the scan could not read says why in the JSON; only a read one has
// a null errorText.
TEST_F(ExifCommandTest, AnUnreadRecordGivesTheScansReason) {
  const std::string camera = CameraJpeg();
  struct Case {
    const char* name;
    std::string bytes;
    const char* errorText;
  };
  const Case cases[] = {
      {"a JPEG without Exif", std::string("\xFF\xD8\xFF\xDA\0\x02", 6),
       "\"errorText\": \"Not an EXIF file\""},
      {"a camera JPEG", camera, "\"errorText\": null"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Put(PathOf("picture.jpg"), row.bytes);
    ASSERT_EQ(Run({PathOf("picture.jpg")}), 0) << err_.str();
    EXPECT_NE(out_.str().find(row.errorText), std::string::npos) << out_.str();
  }
}

TEST_F(ExifCommandTest, ListingsAsArraysOfLines) {
  const std::string camera = PathOf("camera.jpg");
  Put(camera, CameraJpeg());
  ASSERT_EQ(Run({"--listing", camera}), 0);
  // Listings show the stored fractions unreduced, as in 28/10, and a dot for the model's zero
  // byte.
  EXPECT_NE(
      out_.str().find("\"tagListing\": [\"Make = \\\"Canon\\\"\", \"Model = \\\"M\xC2\xB0.\\\"\", "
                      "\"ExposureTime = 1/125\", \"FNumber = 28/10\"], "
                      "\"makerNoteListing\": []}"),
      std::string::npos)
      << out_.str();
}

TEST_F(ExifCommandTest, BadUsage) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"no file", {}},
      {"only the option", {"--listing"}},
      {"unknown option", {"--lists", "a.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.arguments), 2);
    EXPECT_EQ(out_.str(), "");
    EXPECT_NE(err_.str().find("Usage: framara-cli exif [--listing] FILE..."), std::string::npos);
  }
  // After "--" a name that looks like an option is a file.
  EXPECT_EQ(Run({"--", "--listing"}), 1);
  EXPECT_EQ(err_.str(), "framara-cli exif: --listing: No such file or directory\n");
}

}  // namespace
}  // namespace framara::cli
