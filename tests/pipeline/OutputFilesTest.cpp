/*
 * Follows a run's output from the name of a file to its place on disk, along with the HTML page
 * that lists the pictures. Names and HTML lines are checked as plain text from tables of cases.
 * The page and the pictures are checked in a temporary folder, where the main rule is that an
 * existing file stays whole until its replacement is complete. For pictures the order is to work
 * out the place, ask whether it may be written, encode, and then commit; a fake host supplies the
 * answers and records the questions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "FakeRunHost.h"
#include "common/UserError.h"
#include "pipeline/OutputFiles.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"

namespace framara {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

// Without batch naming the source's name is kept, extension included, and the prefix is ignored.
// With it the name is prefix, optional date, serial and ".jpg".
TEST(OutputFileNameTest, KeepsTheNameOrNumbersTheRow) {
  struct Case {
    const char* name;
    bool batch;
    std::string prefix;
    // Only 1 puts the date before the serial; 0, -1 and the unknown 7 all give the plain serial.
    int selIndex;
    // Padded to at least three digits and never cut: 12 becomes 012, while 1000 stays 1000.
    int row;
    std::string source;
    std::string expected;
  };
  const Case cases[] = {
      {"kept name with its own extension", false, "photo-", 0, 4, "/pics/Holiday.JPEG",
       "Holiday.JPEG"},
      {"a path without a folder", false, "", 0, 1, "plain.jpg", "plain.jpg"},
      {"serial", true, "photo-", 0, 2, "/a/x.jpg", "photo-002.jpg"},
      {"serial beyond three digits", true, "photo-", 0, 1000, "/a/x.jpg", "photo-1000.jpg"},
      {"date and serial", true, "trip_", 1, 5, "/a/x.jpg", "trip_20240307-005.jpg"},
      {"empty prefix", true, "", 0, 12, "/a/x.jpg", "012.jpg"},
      {"no numbering style picked", true, "photo-", -1, 3, "/a/x.jpg", "photo-003.jpg"},
      {"unknown numbering style", true, "photo-", 7, 3, "/a/x.jpg", "photo-003.jpg"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ConversionOptions options;
    options.BatchFilenameConversion = row.batch;
    options.Prefix = row.prefix;
    options.SelIndex = row.selIndex;
    EXPECT_EQ(OutputFileName(row.source, row.row, options, RunDate{2024, 3, 7}), row.expected);
  }
}

TEST(HtmlLineTest, WritesTheImageLineWithTheAddressEscapedAndTheNamePercentEncoded) {
  struct Case {
    const char* name;
    std::string url, file, expected;
  };
  const Case cases[] = {
      {"the default address", "http:/", "a.jpg", "<img src=\"http://a.jpg\"><br><br>\r\n"},
      {"an empty address", "", "photo-001.jpg", "<img src=\"/photo-001.jpg\"><br><br>\r\n"},
      {"a plain name", "http:/", "IMG_0042-b.v2~x.JPG",
       "<img src=\"http://IMG_0042-b.v2~x.JPG\"><br><br>\r\n"},
      {"a blank and Hangul in the name", "http:/", "숲 풍경.jpg",
       "<img src=\"http://%EC%88%B2%20%ED%92%8D%EA%B2%BD.jpg\"><br><br>\r\n"},
      {"a quote in the name", "http:/", "say \"hi\".jpg",
       "<img src=\"http://say%20%22hi%22.jpg\"><br><br>\r\n"},
      {"markup in both texts", "http://x.org/?a=1&b=<2>", "<b>&.jpg",
       "<img src=\"http://x.org/?a=1&amp;b=&lt;2&gt;/%3Cb%3E%26.jpg\"><br><br>\r\n"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(HtmlLine(row.url, row.file), row.expected);
  }
}

TEST(HtmlPageTest, ReplacesAnEarlierPageWithTheLinesOfThisRun) {
  TempDir dir;
  // Longer than any fixed path buffer: the page goes wherever the pictures go.
  const std::string folder = dir.Path(std::string(150, 'd'));
  std::filesystem::create_directory(folder);
  testing::WriteFileBytes(folder + "/photo.html", "earlier page\r\n");
  {
    // Goes out of scope without Close, so its line must be dropped and the earlier page must
    // survive.
    HtmlPage unclosed(folder);
    unclosed.AddLine("http:/", "a.jpg");
  }
  EXPECT_EQ(ReadFileBytes(folder + "/photo.html"), "earlier page\r\n");
  HtmlPage page(folder);
  EXPECT_TRUE(page.Empty());
  page.AddLine("http:/", "a.jpg");
  // The same line a second time: both are expected in the page, as lines are not merged.
  page.AddLine("http:/", "a.jpg");
  EXPECT_FALSE(page.Empty());
  // Adding lines does not touch the page in place; only Close replaces it.
  EXPECT_EQ(ReadFileBytes(folder + "/photo.html"), "earlier page\r\n");
  page.Close();
  EXPECT_EQ(ReadFileBytes(folder + "/photo.html"),
            "<img src=\"http://a.jpg\"><br><br>\r\n<img src=\"http://a.jpg\"><br><br>\r\n");
  // The count also covers the page abandoned above, which must have removed its temporary file as
  // well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file stays

  std::filesystem::create_directory(dir.Path("photo.html"));
  try {
    // The constructor itself must fail, so a run learns that the page cannot be written before it
    // adds a line.
    HtmlPage blocked(dir.Path());
    ADD_FAILURE() << "no error";
  } catch (const UserError& error) {
    EXPECT_EQ(error.what(), "Cannot create file " + dir.Path("photo.html") + ": Is a directory");
  }
}

class WritePictureTest : public ::testing::Test {
 protected:
  WritePictureTest() {
    options_.OutputDirectory = dir_.Path();
    options_.Quality = 80;
  }
  // One picture written as a run writes it: named, asked about, encoded and put in place.
  // False when the question was declined.
  bool Write(const TPixelGrid& canvas) {
    // The source folder need not exist: only the name is taken from this path, and with the
    // default options it stays a.jpg.
    const OutputPlace place = OutputPlaceOf("/src/a.jpg", 1, options_, RunDate{2024, 3, 7});
    if (!MayWrite(place, options_, &host_)) return false;
    // Commit puts the encoded file in place. If encoding throws, it is not reached and the target
    // keeps its content.
    EncodeFile(canvas, {}, place.Path, options_).Commit();
    return true;
  }
  TempDir dir_;
  testing::FakeRunHost host_;
  ConversionOptions options_;
  TPixelBuffer canvas_ = testing::MakePicture(12, 8, testing::Gradient);
};

TEST_F(WritePictureTest, AsksBeforeReplacingAndKeepsTheFileWhenDeclined) {
  const std::string target = dir_.Path("a.jpg");
  testing::WriteFileBytes(target, "the user's file");
  // Used up in order: the first write is declined, the second allowed.
  host_.OverwriteAnswers = {false, true};
  EXPECT_FALSE(Write(canvas_));
  EXPECT_EQ(ReadFileBytes(target), "the user's file");
  EXPECT_TRUE(Write(canvas_));
  EXPECT_EQ(host_.Questions,
            std::vector<std::string>(
                2, "덮어쓰기 확인: 동일이름 (a.jpg) 이 존재합니다. 덮어 쓰시겠습니까?"));
  // The old content was no JPEG, so reading back a width of 12 proves the replacement.
  EXPECT_EQ(testing::ReadTestJpeg(target).Width, 12);
}

TEST_F(WritePictureTest, ReplacesWithoutAskingWhenOverwriteIsOn) {
  const std::string target = dir_.Path("a.jpg");
  testing::WriteFileBytes(target, "old");
  // An unusual mode, so that the check at the end can tell whether the new file takes over the old
  // one's permissions.
  chmod(target.c_str(), 0640);
  options_.Overwrite = true;
  EXPECT_TRUE(Write(canvas_));
  EXPECT_TRUE(host_.Questions.empty());
  EXPECT_EQ(testing::ReadTestJpeg(target).Height, 8);
  struct stat info {};
  stat(target.c_str(), &info);
  // The mask drops the file type bits and keeps the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A write that fails leaves the existing file as it was and no temporary file behind.
TEST_F(WritePictureTest, AFailedWriteLeavesTheExistingFileWhole) {
  options_.Overwrite = true;
  const std::string target = dir_.Path("a.jpg");
  testing::WriteFileBytes(target, "the user's file");
  const TPixelBuffer empty(0, 0);  // the library refuses to encode it
  EXPECT_THROW(Write(empty), UserError);
  EXPECT_EQ(ReadFileBytes(target), "the user's file");
  // The empty braces make the end iterator, so this counts the folder's entries: the target alone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1);

  std::filesystem::remove(target);
  std::filesystem::create_directory(target);  // a folder where the file should go
  // Both settings must end in the same error. With overwrite off, a folder must neither raise the
  // question nor count as declined, as Write would then return false without throwing.
  for (bool overwrite : {true, false}) {
    SCOPED_TRACE(overwrite ? "overwrite on" : "overwrite off");
    options_.Overwrite = overwrite;
    try {
      Write(canvas_);
      ADD_FAILURE() << "no error";
    } catch (const UserError& error) {
      EXPECT_EQ(error.Kind(), Message::CannotCreateFile);
      EXPECT_EQ(error.Arguments(), std::vector<std::string>{target});
      EXPECT_EQ(error.Reason(), std::make_error_code(std::errc::is_a_directory));
    }
  }
  EXPECT_TRUE(host_.Questions.empty()) << "a folder is no file to ask about";
}

// The output path is the directory, a slash and the name, with nothing trimmed.
TEST_F(WritePictureTest, JoinsTheOutputDirectoryAsItStands) {
  // The extra slash is kept and gives two in the path, which POSIX treats as one.
  options_.OutputDirectory = dir_.Path() + "/";
  const OutputPlace place = OutputPlaceOf("/src/a.jpg", 1, options_, RunDate{2024, 3, 7});
  EXPECT_EQ(place.Name, "a.jpg");
  EXPECT_EQ(place.Path, dir_.Path() + "//a.jpg");
}

}  // namespace
}  // namespace framara
