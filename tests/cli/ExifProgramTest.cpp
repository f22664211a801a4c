// Runs the built framara-cli on picture files as a user or a script would: what `exif` says of
// files it cannot read, what it reads of pictures whatever their names and wherever their Exif
// block stands, and the caption `frame` draws from the same data.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "CliFolder.h"
#include "ExifFixture.h"

namespace framara::cli {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using fixture::ByteOrder;
using fixture::Entry;
using fixture::Writer;

struct Ran {
  int Status = -1;
  std::string Out;
  std::string Err;
};

const Writer kIntel(ByteOrder::Little);
const Writer kMotorola(ByteOrder::Big);

// A JPEG made by libjpeg (its JFIF APP0 first) with `segments` right after that APP0, or right
// after the start of image.
std::string WithSegments(const std::string& jpeg, const std::string& segments, bool afterJfif) {
  const std::size_t jfifEnd =
      4 + (static_cast<std::uint8_t>(jpeg[4]) << 8 | static_cast<std::uint8_t>(jpeg[5]));
  const std::size_t at = afterJfif ? jfifEnd : 2;
  return jpeg.substr(0, at) + segments + jpeg.substr(at);
}

// An Exif APP1 whose first directory holds `first` and whose Exif sub-directory holds `exif`.
std::string ExifApp1(const Writer& w, std::vector<Entry> first, std::vector<Entry> exif = {}) {
  if (!exif.empty()) first.push_back(w.Pointer(0x8769, {std::move(exif)}));
  return fixture::ExifSegment(w.Tiff({std::move(first)}));
}

const std::string kIcc = fixture::Segment(0xE2, "ICC_PROFILE\0\x01\x01"s + std::string(128, '\0'));

class ExifProgramTest : public CliFolder {
 protected:
  // Runs `command` in the test's folder, so that names stay relative.
  Ran RunInFolder(const std::string& command) const {
    const std::string line =
        "cd '" + PathOf("") + "' && " + command + " </dev/null >stdout.txt 2>stderr.txt";
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Get(PathOf("stdout.txt")),
            Get(PathOf("stderr.txt"))};
  }
  Ran RunCli(const std::string& arguments) const {
    return RunInFolder(std::string(FRAMARA_CLI) + " " + arguments);
  }

  // A small picture with the camera data of a digital camera right after its start.
  std::string CameraPicture() const {
    return WithSegments(
        Get(MakeJpeg("plain.jpg", 40, 30)),
        ExifApp1(kIntel, {kIntel.Ascii(0x0110, "FR-10")},
                 {kIntel.Rational(0x829A, {{1, 125}}), kIntel.Rational(0x829D, {{28, 10}})}),
        false);
  }
};

TEST_F(ExifProgramTest, UnreadableFilesFailWithTheSystemsReason) {
  fs::create_directory(PathOf("album"));
  ASSERT_EQ(mkfifo(PathOf("fifo.jpg").c_str(), 0600), 0);
  Put(PathOf("notes.txt"), "not a picture\n");
  Put(PathOf("empty.jpg"), "");
  Put(PathOf("good.jpg"), CameraPicture());
  struct Case {
    const char* name;
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"missing", "missing.jpg", "No such file or directory"},
      {"a folder", "album", "Is a directory"},
      {"a dash, no file of that name", "-", "No such file or directory"},
      {"a FIFO", "fifo.jpg", "not a regular file"},
      {"below a file", "notes.txt/a.jpg", "Not a directory"},
      {"no picture", "notes.txt", "not a JPEG or TIFF file"},
      {"empty", "empty.jpg", "the file is empty"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const Ran ran = RunCli(std::string("exif ") + row.file);
    EXPECT_EQ(ran.Status, 1);
    EXPECT_EQ(ran.Out, "[\n]\n");
    EXPECT_EQ(ran.Err, std::string("framara-cli exif: ") + row.file + ": " + row.reason + "\n");
  }
  // Each readable file is reported, in order; one that is not fails the command.
  const Ran mixed = RunCli("exif good.jpg missing.jpg good.jpg");
  EXPECT_EQ(mixed.Status, 1);
  EXPECT_TRUE(mixed.Out.starts_with("[\n  {\"file\": \"good.jpg\"")) << mixed.Out;
  EXPECT_NE(mixed.Out.find("},\n  {\"file\": \"good.jpg\""), std::string::npos) << mixed.Out;
  EXPECT_EQ(mixed.Err, "framara-cli exif: missing.jpg: No such file or directory\n");
  const Ran good = RunCli("exif good.jpg");
  EXPECT_EQ(good.Status, 0);
  EXPECT_EQ(good.Err, "");
}

// The JSON of pictures told by their content, with the Exif block wherever it stands before
// the picture data, the user comment decoded, absent values null and the frame's own size.
TEST_F(ExifProgramTest, ReportsWhatThePictureHolds) {
  const std::string plain = Get(MakeJpeg("plain.jpg", 40, 30));
  const std::string camera = CameraPicture();
  const std::string cameraCaption = "\"caption\": \"FR-10 ( E : 1/125 \\\" , A : 2.8 )\"";
  const Entry model = kIntel.Ascii(0x0110, "RDC-5300");
  const std::string unicode = "UNICODE\0\0G\0r\0\xFC\0\xDF\0e"s;
  struct Case {
    const char* name;
    std::string file;
    std::string bytes;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"named b.jpe", "b.jpe", camera, {cameraCaption}},
      {"named c.jpgg", "c.jpgg", camera, {cameraCaption}},
      {"no extension", "d", camera, {cameraCaption, "\"pixelWidth\": 40, \"pixelHeight\": 30"}},
      {"Exif after JFIF and ICC",
       "late.jpg",
       WithSegments(plain,
                    kIcc + ExifApp1(kIntel, {kIntel.Ascii(0x0110, "FR-10")},
                                    {kIntel.Rational(0x829A, {{1, 125}}),
                                     kIntel.Rational(0x829D, {{28, 10}})}),
                    true),
       {cameraCaption, "\"model\": \"FR-10\", \"dateTime\": null"}},
      {"no f-number",
       "nofn.jpg",
       WithSegments(plain, ExifApp1(kIntel, {model}, {kIntel.Rational(0x829A, {{1, 91}})}), true),
       {"\"fNumber\": null", "\"caption\": \"RDC-5300 ( E : 1/91 \\\" )\""}},
      {"no exposure time",
       "noet.jpg",
       WithSegments(plain, ExifApp1(kIntel, {model}, {kIntel.Rational(0x829D, {{28, 10}})}), true),
       {"\"exposureTime\": null", "\"caption\": \"RDC-5300 ( A : 2.8 )\""}},
      {"only an orientation",
       "turned.jpg",
       WithSegments(plain, ExifApp1(kIntel, {kIntel.Short(0x0112, {1})}), true),
       {"\"valid\": true, \"errorText\": null, \"make\": null, \"model\": null",
        "\"width\": null, \"height\": null, \"pixelWidth\": 40, \"pixelHeight\": 30, "
        "\"flash\": null",
        "\"exposureTime\": null, \"fNumber\": null", "\"caption\": null"}},
      {"ASCII comment",
       "ascii.jpg",
       WithSegments(plain,
                    ExifApp1(kIntel, {model}, {kIntel.Bytes(0x9286, 7, "ASCII\0\0\0hello world"s)}),
                    true),
       {"\"userComment\": \"hello world\""}},
      {"Unicode comment in big-endian data",
       "unicode.jpg",
       WithSegments(plain, ExifApp1(kMotorola, {}, {kMotorola.Bytes(0x9286, 7, unicode)}), true),
       {"\"userComment\": \"Gr\xC3\xBC\xC3\x9F"
        "e\""}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Put(PathOf(row.file), row.bytes);
    const Ran ran = RunCli("exif " + row.file);
    EXPECT_EQ(ran.Status, 0);
    EXPECT_EQ(ran.Err, "");
    for (const std::string& shown : row.shown) {
      EXPECT_NE(ran.Out.find(shown), std::string::npos) << shown << "\n" << ran.Out;
    }
  }
}

// exiftool, reading the same files, finds the same model, comment and picture size.
TEST_F(ExifProgramTest, AgreesWithExiftool) {
  if (std::system("exiftool -ver >/dev/null 2>&1") != 0) GTEST_SKIP() << "exiftool not found";
  const std::string plain = Get(MakeJpeg("plain.jpg", 40, 30));
  Put(PathOf("d"), CameraPicture());
  Put(PathOf("late.jpg"),
      WithSegments(plain,
                   kIcc + ExifApp1(kIntel, {kIntel.Ascii(0x0110, "FR-10")},
                                   {kIntel.Bytes(0x9286, 7, "ASCII\0\0\0hi there  "s)}),
                   true));
  for (const char* file : {"d", "late.jpg"}) {
    SCOPED_TRACE(file);
    const std::string ours = RunCli(std::string("exif ") + file).Out;
    const std::string theirs =
        RunInFolder(std::string("exiftool -s3 -f -Model -UserComment -ImageWidth -ImageHeight ") +
                    file)
            .Out;
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = theirs.find('\n', at)) != std::string::npos;
         at = end + 1) {
      lines.push_back(theirs.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), 4u) << theirs;
    const std::string comment = lines[1] == "-" ? "null" : "\"" + lines[1] + "\"";
    EXPECT_NE(ours.find("\"model\": \"" + lines[0] + "\""), std::string::npos) << ours;
    EXPECT_NE(ours.find("\"userComment\": " + comment), std::string::npos) << ours;
    EXPECT_NE(ours.find("\"pixelWidth\": " + lines[2] + ", \"pixelHeight\": " + lines[3]),
              std::string::npos)
        << ours;
  }
}

// The caption drawn in the margin follows the same data: the picture's content decides, not
// its name, and a record without camera values draws nothing.
TEST_F(ExifProgramTest, FramedPicturesCarryTheCaptionTheirDataGives) {
  Put(PathOf("caption.ini"),
      "[USEORNOT]\nBOTTOM_SPACE=1\n[SETTING]\nWRITE_EXIF=1\n[RESIZE]\nUSE_AUTO_RESIZE=0\n");
  const std::string plain = Get(MakeJpeg("plain.jpg", 160, 40));
  const std::string exif =
      ExifApp1(kIntel, {kIntel.Ascii(0x0110, "FR-10")}, {kIntel.Rational(0x829A, {{1, 125}})});
  Put(PathOf("early.jpg"), WithSegments(plain, exif + kIcc, true));
  Put(PathOf("late.jpg"), WithSegments(plain, kIcc + exif, true));
  Put(PathOf("d"), WithSegments(plain, exif + kIcc, true));
  Put(PathOf("b.jpe"), WithSegments(plain, exif + kIcc, true));
  Put(PathOf("turned.jpg"),
      WithSegments(plain, ExifApp1(kIntel, {kIntel.Short(0x0112, {1})}), true));
  const Ran ran = RunCli(
      "frame --settings caption.ini --output out plain.jpg early.jpg late.jpg d b.jpe turned.jpg");
  ASSERT_EQ(ran.Status, 0) << ran.Err;
  const std::string uncaptioned = Get(PathOf("out/plain.jpg"));
  const std::string captioned = Get(PathOf("out/early.jpg"));
  ASSERT_FALSE(uncaptioned.empty());
  EXPECT_NE(captioned, uncaptioned);
  struct Case {
    const char* name;
    const char* output;
    const std::string& expected;
  };
  const Case cases[] = {
      {"Exif after the ICC chunk", "out/late.jpg", captioned},
      {"no extension", "out/d", captioned},
      {"named b.jpe", "out/b.jpe", captioned},
      {"only an orientation", "out/turned.jpg", uncaptioned},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(Get(PathOf(row.output)) == row.expected);
  }
}

}  // namespace
}  // namespace framara::cli
