/*
 * Runs conversions against a fake host over a temporary folder and checks what the host was told
 * and which files are left. A test sets options and source rows on host_, calls RunConversion in
 * Run or Preview mode, then compares the recorded events, questions and previews and reads the
 * output back from disk. Host records and files pile up from one run to the next, so tables that
 * need a clean start rebuild the host, the folders or both between rows. The expected sizes rest
 * on default borders of 7 pixels a side: a 20 x 10 source gives a 34 x 24 canvas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "FakeRunHost.h"
#include "common/UserError.h"
#include "pipeline/RunConversion.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"

namespace framara {
namespace {

using testing::ReadFileBytes;
using testing::ReadTestJpeg;
using testing::Rgb;
using Events = std::vector<std::string>;

// What a run left and told: its errors, questions and written pictures, and every regular
// file under the test's folder, by path.
struct RunResult {
  // An error reads "source: text", with the event's own "error " prefix cut off. The order is the
  // order in which the run told them, and the tests compare it.
  Events Errors, Questions, Written;
  // Keyed by path and holding the bytes, so that two runs over the same folder layout can be
  // compared with a single ==.
  std::map<std::string, std::string> Files;
};

// Public, so that the rows of a case table can set the fixture up.
class RunConversionTest : public ::testing::Test {
 public:
  // The output folder is two levels deep and neither level exists yet, so a run has to make both.
  // Resizing is off so that a canvas is the source size plus the borders.
  RunConversionTest() {
    std::filesystem::create_directory(dir_.Path("src"));
    host_.Controls.OutputDirectory = dir_.Path("out/framed");
    host_.Controls.UseAutoResize = false;
    host_.Controls.Quality = 100;
  }

  // A source picture of its own size in the source folder, listed as the next row.
  std::string AddRow(const std::string& name, int width = 20, int height = 10) {
    // The name may hold a subfolder, as in "b/x.jpg", but that folder must already exist under
    // src.
    const std::string path = dir_.Path("src/" + name);
    testing::WriteTestJpeg(path, width, height, testing::Gradient);
    host_.Rows.push_back(path);
    return path;
  }
  // Lists a path without making a file there. It returns the path so that a test can put other
  // bytes in that place, such as text that is no JPEG.
  std::string AddMissingRow(const std::string& name) {
    host_.Rows.push_back(dir_.Path("src/" + name));
    return host_.Rows.back();
  }
  // Reads the folder from the controls at each call, so it follows a test that points the output
  // elsewhere. An empty name gives the folder itself with a trailing slash.
  std::string Output(const std::string& name) const {
    return host_.Controls.OutputDirectory + "/" + name;
  }
  // Matches a whole event, not a part of one, so the expected string must hold the full text with
  // its paths.
  bool Logged(const std::string& event) const {
    return std::find(host_.Events.begin(), host_.Events.end(), event) != host_.Events.end();
  }

  // Makes the output folder first, because it is called before the run that would otherwise make
  // it.
  void PutOutput(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(host_.Controls.OutputDirectory);
    testing::WriteFileBytes(Output(name), bytes);
  }
  // The folders as the fixture makes them, with a fresh host over them.
  void ResetFolders() {
    std::filesystem::remove_all(dir_.Path("src"));
    std::filesystem::remove_all(dir_.Path("out"));
    // When the path is a symbolic link, remove_all deletes the link itself and does not go into
    // the folder it points to.
    std::filesystem::remove_all(dir_.Path("link"));
    std::filesystem::create_directory(dir_.Path("src"));
    // A new host drops the rows, answers and records of the last run, but also its controls, so
    // the constructor's settings have to be repeated here. Keep the two in step.
    host_ = testing::FakeRunHost{};
    host_.Controls.OutputDirectory = dir_.Path("out/framed");
    host_.Controls.UseAutoResize = false;
    host_.Controls.Quality = 100;
  }
  // The texts with each "@" standing for the test's folder.
  Events WithFolder(Events texts) const {
    for (std::string& text : texts) {
      for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
        text.replace(at, 1, dir_.Path());
        // Moves past the inserted path. Searching from the same place again would find an "@"
        // inside the folder's own path and expand it without end.
        at += dir_.Path().size();
      }
    }
    return texts;
  }
  // Runs in run mode, a run that an error ends too, and records what it left and told.
  RunResult RunAndRecord() {
    try {
      RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);
    } catch (const UserError&) {
      // Its picture was told as an error.
    }
    // Errors start empty and are picked out of the events below; the files are read last, when the
    // run is over.
    RunResult result{{}, host_.Questions, host_.Written, {}};
    for (const std::string& event : host_.Events) {
      // 6 is the length of "error ", so "error a.jpg: text" is kept as "a.jpg: text".
      if (event.starts_with("error ")) result.Errors.push_back(event.substr(6));
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.Path())) {
      // is_regular_file follows links, so without the second test a link to a source would be
      // recorded as a file of its own. Linked folders are not entered by the iterator by default.
      if (entry.is_regular_file() && !entry.is_symlink()) {
        result.Files[entry.path().string()] = ReadFileBytes(entry.path().string());
      }
    }
    return result;
  }

  testing::TempDir dir_;
  testing::FakeRunHost host_;
};

// Follows two pictures of different sizes through a whole run: the order of the events, the
// written paths, the framed pixels and the page.
TEST_F(RunConversionTest, FramesAndWritesEveryRowWithProgress) {
  AddRow("a.jpg");
  AddRow("b.jpg", 30, 16);
  host_.Advanced.AutoCreateHtml = true;
  host_.Advanced.AutoSrcUrl = "http://";

  RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);

  // Each picture is shown before the progress advances for it, and the sound comes after the
  // finish.
  EXPECT_EQ(host_.Events, (Events{"start 2", "show a.jpg 1 / 2", "advance", "show b.jpg 2 / 2",
                                  "advance", "finish", "sound"}));
  EXPECT_EQ(host_.Written, (Events{Output("a.jpg"), Output("b.jpg")}));
  // The 30 x 16 source grows by 7 on each side, to 44 x 30.
  const testing::ReadBack b = ReadTestJpeg(Output("b.jpg"));
  EXPECT_EQ(b.Width, 44);
  EXPECT_EQ(b.Height, 30);
  EXPECT_EQ(b.Components, 3);
  // Pixel (10, 10) lies 7 pixels of border plus 3 into the picture, so it shows source pixel (3,
  // 3). The tolerance of 8 allows for the loss of JPEG coding.
  EXPECT_TRUE(testing::Near(b.At(10, 10), testing::Gradient(3, 3), 8));
  EXPECT_TRUE(testing::Near(b.At(3, 15), {255, 255, 255}, 8));  // the middle band
  EXPECT_EQ(ReadFileBytes(Output("photo.html")),
            "<img src=\"http://a.jpg\"><br><br>\r\n<img src=\"http://b.jpg\"><br><br>\r\n");
}

TEST_F(RunConversionTest, ThePageAddressLosesExactlyOneTrailingSlash) {
  struct Row {
    const char* name;
    const char* address;
    const char* line;
  };
  const Row rows[] = {
      {"default", "http://", "<img src=\"http://a.jpg\"><br><br>\r\n"},
      {"two slashes keep one", "http://site//", "<img src=\"http://site//a.jpg\"><br><br>\r\n"},
      {"no slash", "http://site", "<img src=\"http://site/a.jpg\"><br><br>\r\n"},
      {"empty", "", "<img src=\"/a.jpg\"><br><br>\r\n"},
  };
  AddRow("a.jpg");
  host_.Advanced.AutoCreateHtml = true;
  // All four runs write the same a.jpg and the same page, so from the second run on both exist
  // already. The switch lets them be replaced without a question.
  host_.Advanced.Overwrite = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    host_.Advanced.AutoSrcUrl = row.address;
    RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);
    EXPECT_EQ(ReadFileBytes(Output("photo.html")), row.line);
  }
}

// With no rows the run stops before its start event and before it makes the output folder.
TEST_F(RunConversionTest, AnEmptyListOnlyTellsTheUser) {
  RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);
  EXPECT_EQ(host_.Events, (Events{"message 알림: 변환할 파일을 선택해 주세요"}));
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("out")));
}

TEST_F(RunConversionTest, PreviewFramesOnlyTheTargetRowAndWritesNothing) {
  struct Case {
    const char* name;
    int selected;
    int previewWidth;
  };
  // -1 stands for no selection and falls back to row 0. In the second case target.jpg is at index
  // 2, behind two missing files, and is 40 wide instead of 20, so that a preview of the wrong size
  // shows.
  const Case cases[] = {{"no row selected: the first", -1, 20}, {"the third row", 2, 40}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Rows and previews of the case before would otherwise stay in the list, shifting the target's
    // index and the count of previews.
    host_ = testing::FakeRunHost{};
    host_.Controls.OutputDirectory = dir_.Path("preview");
    host_.Controls.UseAutoResize = false;
    host_.Advanced.AutoCreateHtml = true;
    if (row.selected == 2) {
      AddMissingRow("gone-1.jpg");  // rows passed over are never opened
      AddMissingRow("gone-2.jpg");
    }
    AddRow("target.jpg", row.previewWidth, 12);
    AddMissingRow("after.jpg");
    host_.Selected = row.selected;

    RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Preview);

    // A preview tells no start, progress or finish, and the missing row after the target raises no
    // error.
    EXPECT_EQ(host_.Events, Events{"preview"});
    ASSERT_EQ(host_.Previews.size(), 1u);
    EXPECT_EQ(host_.Previews[0].Width, row.previewWidth + 14);
    // is_empty throws for a path that does not exist, so this also needs the preview run to have
    // made the folder. No page may be in it either, although the page switch is on.
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path("preview")));
  }
}

// Covers errors found before the first picture and errors of a single picture. The host's default
// is to stop, so both kinds leave RunConversion as a UserError.
TEST_F(RunConversionTest, ErrorsEndTheRunWithTheirText) {
  struct Case {
    const char* name;
    std::function<void(RunConversionTest&)> setUp;
    std::string text;  // the source folder put in place of "@", the test folder of "#"
    // good.jpg is always the first row. The count is 1 when a later row fails, and 0 when the
    // settings fail before it or with it.
    std::size_t written;
    bool perPicture;  // reported to the host as a failing picture
  };
  // In the row with the border of -20, that value replaces the default inner border of 1, so a
  // side goes from 7 to -14. The 20 x 10 picture then gives 20 - 28 = -8 by 10 - 28 = -18, the
  // size named in the message.
  const Case cases[] = {
      {"a width that is not a number",
       [](RunConversionTest& t) { t.host_.Controls.MidBorderText = "5px"; },
       "'5px' is not a valid integer value", 0, false},
      {"a missing source after a good one",
       [](RunConversionTest& t) { t.AddMissingRow("missing.jpg"); },
       "Cannot open file @/missing.jpg", 1, true},
      {"a source that is not a JPEG",
       [](RunConversionTest& t) {
         // The row is listed first and its file made afterwards, so the file opens but its content
         // fails.
         testing::WriteFileBytes(t.AddMissingRow("text.jpg"), "just text");
       },
       "The file is not a JPEG picture that can be read: @/text.jpg", 1, true},
      {"a missing signature",
       [](RunConversionTest& t) { t.host_.Controls.SignatureFile = t.dir_.Path("src/none.bmp"); },
       "Cannot open file @/none.bmp", 0, false},
      {"an output folder blocked by a file",
       [](RunConversionTest& t) { testing::WriteFileBytes(t.dir_.Path("out"), "a file"); },
       "Cannot create directory. #/out/framed: Not a directory", 0, false},
      {"no output folder", [](RunConversionTest& t) { t.host_.Controls.OutputDirectory = ""; },
       "Unable to create directory", 0, false},
      {"a fixed width that is not a number",
       [](RunConversionTest& t) {
         // Unlike the border width in the first case, a bad fixed width is told as an error of the
         // picture in hand, so it counts as perPicture although nothing is written.
         t.host_.Controls.UseAutoResize = true;
         t.host_.Controls.FixedWidthText = "wide";
       },
       "'wide' is not a valid integer value", 0, true},
      {"borders that leave no room",
       [](RunConversionTest& t) { t.host_.Controls.InnerBorderText = "-20"; },
       "The borders leave no room for the picture (-8 x -18)", 0, true},
      {"a name prefix that climbs out of the output folder",
       [](RunConversionTest& t) {
         t.host_.Advanced.BatchFilenameConversion = true;
         t.host_.Advanced.Prefix = "../../x-";
       },
       "The file name prefix '../../x-' may not hold a '/' or be '.' or '..'", 0, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Takes away either a folder with the last good.jpg or the plain file that the blocked case
    // put in its place. Left there, that file would make the cases after it fail too.
    std::filesystem::remove_all(dir_.Path("out"));
    host_ = testing::FakeRunHost{};
    host_.Controls.OutputDirectory = dir_.Path("out/framed");
    host_.Controls.UseAutoResize = false;
    host_.Advanced.AutoCreateHtml = true;
    AddRow("good.jpg");
    row.setUp(*this);
    std::string expected = row.text;
    if (auto at = expected.find('@'); at != std::string::npos) {
      expected.replace(at, 1, dir_.Path("src"));
    }
    if (auto at = expected.find('#'); at != std::string::npos) expected.replace(at, 1, dir_.Path());
    try {
      RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);
      ADD_FAILURE() << "no error";
    } catch (const UserError& error) {
      // Compares the beginning only, since the system's own reason may follow, as in ": No such
      // file or directory".
      EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
    }
    EXPECT_EQ(host_.Written.size(), row.written);
    EXPECT_FALSE(Logged("finish"));
    EXPECT_FALSE(Logged("sound"));
    const bool reported =
        std::any_of(host_.Events.begin(), host_.Events.end(),
                    [](const std::string& e) { return e.rfind("error ", 0) == 0; });
    EXPECT_EQ(reported, row.perPicture);
    // The page keeps the lines written before the error.
    if (std::filesystem::exists(Output("photo.html"))) {
      std::string lines;
      for (std::size_t line = 0; line < row.written; ++line)
        lines += "<img src=\"/good.jpg\"><br><br>\r\n";
      EXPECT_EQ(ReadFileBytes(Output("photo.html")), lines);
    }
  }
}

// Only a prefix that would make a batch name a path is refused, and only with batch naming;
// the refusal comes before the output folder is made.
TEST_F(RunConversionTest, ABatchNamePrefixMustBeAName) {
  AddRow("a.jpg");
  // "." and ".." are refused as whole prefixes, and a "/" anywhere in one. "..x-" and "x." pass
  // because they only begin a file name, and "../x-" passes while batch naming is off.
  const struct {
    const char* prefix;
    bool batch;
    bool refused;
  } cases[] = {
      {"..", true, true},      {".", true, true},     {"a/b-", true, true}, {"/tmp/x-", true, true},
      {"../x-", false, false}, {"..x-", true, false}, {"x.", true, false},  {"", true, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.prefix);
    // A folder left by an accepted row would make the check below fail for the next refused one.
    std::filesystem::remove_all(dir_.Path("out"));
    host_.Advanced.BatchFilenameConversion = row.batch;
    host_.Advanced.Prefix = row.prefix;
    bool refused = false;
    try {
      RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);
    } catch (const UserError&) {
      refused = true;
    }
    EXPECT_EQ(refused, row.refused);
    EXPECT_EQ(std::filesystem::exists(dir_.Path("out")), !row.refused);
  }
}

// The failing row stands between two good ones, so that both the pictures before it and those
// after it are checked.
TEST_F(RunConversionTest, GoesOnAfterAFailingPictureWhenTheHostAsks) {
  AddRow("a.jpg");
  const std::string missing = AddMissingRow("missing.jpg");
  AddRow("c.jpg");
  host_.Continue = true;

  RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);

  EXPECT_EQ(host_.Written, (Events{Output("a.jpg"), Output("c.jpg")}));
  // One entry: the host was asked about the missing source alone, and was given the kind of error
  // as well as its text.
  EXPECT_EQ(host_.ErrorKinds, std::vector<Message>{Message::CannotOpenFile});
  EXPECT_TRUE(
      Logged("error " + missing + ": Cannot open file " + missing + ": No such file or directory"));
  // A failed picture advances the progress too, so the bar still reaches its end.
  EXPECT_EQ(host_.ProgressAdvanced, 3);
  EXPECT_EQ(host_.Events.back(), "sound");
}

TEST_F(RunConversionTest, AnyFailureOfOnePictureIsThatPicturesError) {
  const std::string a = AddRow("a.jpg");
  std::filesystem::create_directories(host_.Controls.OutputDirectory);
  testing::WriteFileBytes(Output("a.jpg"), "older picture");
  // The failure comes out of the host's overwrite question and not from reading or framing, yet
  // the run must tell it against a.jpg and go on to b.jpg.
  host_.OverwriteQuestionFailure = "the terminal went away";
  AddRow("b.jpg");

  host_.Continue = true;
  RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);
  EXPECT_TRUE(Logged("error " + a + ": the terminal went away"));
  EXPECT_EQ(host_.Written, (Events{Output("b.jpg")}));

  // With the host no longer asking to go on, the same failure at a.jpg ends the run as a
  // UserError.
  host_.Continue = false;
  EXPECT_THROW(RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run),
               UserError);
}

TEST_F(RunConversionTest, ADeclinedOverwriteSkipsOnlyThatPicture) {
  AddRow("a.jpg");
  AddRow("b.jpg");
  AddRow("c.jpg");
  std::filesystem::create_directories(host_.Controls.OutputDirectory);
  testing::WriteFileBytes(Output("b.jpg"), "keep me");
  // One answer is enough, as b.jpg is the single output that exists already.
  host_.OverwriteAnswers = {false};
  host_.Advanced.AutoCreateHtml = true;

  RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);

  EXPECT_EQ(host_.Questions.size(), 1u);
  EXPECT_EQ(host_.Skipped, Events{Output("b.jpg")});
  EXPECT_EQ(ReadFileBytes(Output("b.jpg")), "keep me");
  // The page lists the pictures this run wrote.
  EXPECT_EQ(ReadFileBytes(Output("photo.html")),
            "<img src=\"/a.jpg\"><br><br>\r\n<img src=\"/c.jpg\"><br><br>\r\n");
  EXPECT_EQ(host_.Written.size(), 2u);
  // The skipped picture counts as progress like the two written ones.
  EXPECT_EQ(host_.ProgressAdvanced, 3);
  EXPECT_EQ(host_.Events.back(), "sound");
}

// A picture whose output is the same file as a source of the run (by device and inode, not
// by name) is never written, whatever the overwrite switch says, and asks nothing: it fails
// with its error, and every source stays as it was.
TEST_F(RunConversionTest, AnOutputThatIsASourceOfTheRunIsNeverWritten) {
  struct Case {
    const char* name;
    std::function<void(RunConversionTest&)> setUp;  // after the row src/a.jpg
    Events errors;  // the source and the text, "@" standing for the test's folder
  };
  const Case cases[] = {
      {"the source folder",
       [](RunConversionTest& t) { t.host_.Controls.OutputDirectory = t.dir_.Path("src"); },
       {"@/src/a.jpg: The output @/src/a.jpg would replace its own source"}},
      {"a link to the source folder",
       [](RunConversionTest& t) {
         // The output path differs from the source path in its text, so comparing names would miss
         // that both lead to one file.
         std::filesystem::create_directory_symlink(t.dir_.Path("src"), t.dir_.Path("link"));
         t.host_.Controls.OutputDirectory = t.dir_.Path("link");
       },
       {"@/src/a.jpg: The output @/link/a.jpg would replace its own source"}},
      {"a hard link of the source",
       [](RunConversionTest& t) {
         // Here even resolving links would not help: two separate names share one inode.
         std::filesystem::create_directories(t.Output(""));
         std::filesystem::create_hard_link(t.dir_.Path("src/a.jpg"), t.Output("a.jpg"));
       },
       {"@/src/a.jpg: The output @/out/framed/a.jpg would replace its own source"}},
      {"another source of the run, listed after",
       [](RunConversionTest& t) {
         std::filesystem::create_directories(t.Output(""));
         // The output of src/a.jpg is itself the second row. The first row fails because it would
         // replace that later source, and the second because its output is its own path, hence two
         // errors.
         testing::WriteTestJpeg(t.Output("a.jpg"), 8, 8, testing::Gradient);
         t.host_.Rows.push_back(t.Output("a.jpg"));
       },
       {"@/src/a.jpg: The output @/out/framed/a.jpg would replace @/out/framed/a.jpg, another "
        "source of this run",
        "@/out/framed/a.jpg: The output @/out/framed/a.jpg would replace its own source"}},
      {"a link to the source where the output goes: the link is replaced, not the source",
       [](RunConversionTest& t) {
         // The output name is a link to the source. Writing through it would destroy the source;
         // replacing the link leaves src/a.jpg at its 20 pixels of width.
         std::filesystem::create_directories(t.Output(""));
         std::filesystem::create_symlink(t.dir_.Path("src/a.jpg"), t.Output("a.jpg"));
       },
       {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<RunResult> results;
    for (const bool overwrite : {false, true}) {
      SCOPED_TRACE(overwrite ? "overwrite" : "asking");
      ResetFolders();
      host_.Advanced.Overwrite = overwrite;
      host_.Continue = true;
      AddRow("a.jpg");
      row.setUp(*this);
      results.push_back(RunAndRecord());
      EXPECT_EQ(results.back().Errors, WithFolder(row.errors));
      // A refused picture must not lead to a question. The link case has no errors and is left
      // free here, as it ends in a write.
      EXPECT_TRUE(row.errors.empty() || results.back().Questions.empty());
      EXPECT_EQ(results.back().Written.size(), row.errors.empty() ? 1u : 0u);
    }
    // The sources as they were made: only a file the run wrote is a JPEG of the framed size.
    for (const auto& [path, bytes] : results.back().Files) {
      // 34 is 20 + 14, the framed width. Untouched sources are 20 or 8 wide, so the width alone
      // tells a written file from a source.
      const bool framed = ReadTestJpeg(path).Width == 34;
      EXPECT_EQ(framed, row.errors.empty() && path == Output("a.jpg")) << path;
    }
    // The loop above looks at the overwrite run only; this equality carries its result over to the
    // asking run.
    EXPECT_EQ(results[0].Files, results[1].Files);
  }
}

// Within one run a name already written is never written again, whatever the overwrite
// switch says: the later picture fails naming both sources, asks nothing, and the file keeps
// the first picture. A source that this run wrote is not framed either.
TEST_F(RunConversionTest, AFileThisRunWroteIsNeitherReplacedNorFramed) {
  struct Case {
    const char* name;
    std::function<void(RunConversionTest&)> setUp;
    Events errors;  // "@" standing for the test's folder
    int width;      // of the output x.jpg: the first picture's, 20 + 14
  };
  const Case cases[] = {
      {"one name from two folders",
       [](RunConversionTest& t) {
         // Both rows lead to the output x.jpg. The second source is 40 wide, so a wrong
         // replacement would show as 54 instead of 34.
         t.AddRow("x.jpg");
         t.AddRow("b/x.jpg", 40, 10);
       },
       {"@/src/b/x.jpg: The output @/out/framed/x.jpg of @/src/b/x.jpg was already written "
        "from @/src/x.jpg in this run"},
       34},
      {"one file listed twice",
       [](RunConversionTest& t) {
         t.AddRow("x.jpg");
         t.host_.Rows.push_back(t.host_.Rows.back());
       },
       {"@/src/x.jpg: The output @/out/framed/x.jpg of @/src/x.jpg was already written from "
        "@/src/x.jpg in this run"},
       34},
      {"a source the run wrote",
       [](RunConversionTest& t) {
         t.AddRow("x.jpg");
         // This file does not exist when the row is listed. The first picture creates it, and the
         // run must then refuse to frame its own output.
         t.host_.Rows.push_back(t.Output("x.jpg"));
       },
       {"@/out/framed/x.jpg: The source @/out/framed/x.jpg was written from @/src/x.jpg in this "
        "run"},
       34},
      {"a first picture that failed leaves the name free",
       [](RunConversionTest& t) {
         // The first x.jpg fails before anything is written, so its name is not taken. The second
         // source, 40 wide, is written and gives 40 + 14 = 54.
         testing::WriteFileBytes(t.AddMissingRow("x.jpg"), "no picture");
         t.AddRow("b/x.jpg", 40, 10);
       },
       {"@/src/x.jpg: The file is not a JPEG picture that can be read: @/src/x.jpg"},
       54},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    for (const bool overwrite : {false, true}) {
      SCOPED_TRACE(overwrite ? "overwrite" : "asking");
      ResetFolders();
      std::filesystem::create_directory(dir_.Path("src/b"));
      host_.Advanced.Overwrite = overwrite;
      host_.Continue = true;
      row.setUp(*this);
      const RunResult result = RunAndRecord();
      EXPECT_EQ(result.Errors, WithFolder(row.errors));
      EXPECT_TRUE(result.Questions.empty());
      // One write in each case, whichever of the two rows it came from.
      EXPECT_EQ(result.Written, Events{Output("x.jpg")});
      EXPECT_EQ(ReadTestJpeg(Output("x.jpg")).Width, row.width);
    }
  }
}

// The page follows the pictures' overwrite rule, lists only the pictures this run wrote, and
// is left as it is by a run that wrote none.
TEST_F(RunConversionTest, ThePageIsWrittenAsAPictureIsAndListsOnlyWhatWasWritten) {
  constexpr const char* kEarlier = "the user's own page";
  const std::string a = "<img src=\"/a.jpg\"><br><br>\r\n";
  const std::string c = "<img src=\"/c.jpg\"><br><br>\r\n";
  struct Case {
    const char* name;
    std::function<void(RunConversionTest&)> setUp;  // after the rows a.jpg and c.jpg
    std::string page;                               // after the run; empty: none there
    Events questions;                               // their names
    bool skipped;                                   // the host was told the page was skipped
  };
  // Puts a page in place before the run, so that keeping it and replacing it can be told apart by
  // its text.
  const auto earlierPage = [](RunConversionTest& t) { t.PutOutput("photo.html", kEarlier); };
  const Case cases[] = {
      {"no page before", [](RunConversionTest&) {}, a + c, {}, false},
      {"an earlier page, replaced when allowed",
       [&](RunConversionTest& t) {
         earlierPage(t);
         t.host_.OverwriteAnswers = {true};
       },
       a + c,
       {"photo.html"},
       false},
      {"an earlier page, kept when declined",
       [&](RunConversionTest& t) {
         earlierPage(t);
         t.host_.OverwriteAnswers = {false};
       },
       kEarlier,
       {"photo.html"},
       true},
      {"an earlier page under the overwrite switch",
       [&](RunConversionTest& t) {
         earlierPage(t);
         t.host_.Advanced.Overwrite = true;
       },
       a + c,
       {},
       false},
      {"every picture skipped: the page kept, nothing asked about it",
       [&](RunConversionTest& t) {
         // Both pictures exist and both are declined, so the run writes none. The two answers are
         // for the pictures; the page would need a third, and no question about it is expected.
         earlierPage(t);
         t.PutOutput("a.jpg", "kept");
         t.PutOutput("c.jpg", "kept");
         t.host_.OverwriteAnswers = {false, false};
       },
       kEarlier,
       {"a.jpg", "c.jpg"},
       false},
      {"every picture skipped and no page before: none made",
       [](RunConversionTest& t) {
         t.PutOutput("a.jpg", "kept");
         t.PutOutput("c.jpg", "kept");
         t.host_.OverwriteAnswers = {false, false};
       },
       "",
       {"a.jpg", "c.jpg"},
       false},
      {"pictures that failed, were declined or could not be written have no line",
       [](RunConversionTest& t) {
         // Puts the missing source between a.jpg and c.jpg, so that a failure in the middle must
         // not disturb the lines around it.
         t.host_.Rows.insert(t.host_.Rows.begin() + 1, t.dir_.Path("src/missing.jpg"));
         t.AddRow("b.jpg");
         t.PutOutput("b.jpg", "kept");
         t.AddRow("d.jpg");
         // A folder that is not empty stands where d.jpg should go, so the write fails. No
         // question is asked about it, and the one queued answer goes to b.jpg.
         std::filesystem::create_directories(t.Output("d.jpg/in the way"));
         t.host_.OverwriteAnswers = {false};
       },
       a + c,
       {"b.jpg"},
       false},
      {"a run ended by an error keeps an earlier page and asks nothing",
       [&](RunConversionTest& t) {
         // The missing row comes last, after a.jpg and c.jpg have been written. Even so the run
         // that ends there leaves the earlier page alone.
         earlierPage(t);
         t.AddMissingRow("missing.jpg");
         t.host_.Continue = false;
       },
       kEarlier,
       {},
       false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ResetFolders();
    host_.Advanced.AutoCreateHtml = true;
    host_.Continue = true;
    AddRow("a.jpg");
    AddRow("c.jpg");
    row.setUp(*this);
    const RunResult result = RunAndRecord();
    EXPECT_EQ(ReadFileBytes(Output("photo.html")), row.page);
    Events asked;
    for (const std::string& question : result.Questions) {
      // Cuts out the name between the first pair of brackets: in "(a.jpg)" they stand at 0 and 6,
      // which leaves the 5 characters "a.jpg".
      asked.push_back(
          question.substr(question.find('(') + 1, question.find(')') - question.find('(') - 1));
    }
    EXPECT_EQ(asked, row.questions);
    EXPECT_EQ(Logged("page skipped " + Output("photo.html")), row.skipped);
  }
}

// A host with neither questions nor a display: an existing file is kept as for Cancel, a
// picture's error ends the run unasked, a finished run plays no sound and a preview shows
// nothing.
TEST_F(RunConversionTest, AHostWithoutQuestionsOrDisplayGetsTheDefaultAnswers) {
  AddRow("a.jpg");
  AddMissingRow("missing.jpg");
  AddRow("c.jpg");
  PutOutput("a.jpg", "earlier");
  // Gives the report part alone and leaves the other hosts unset, while host_ still records what
  // it is told.
  const RunHosts reportOnly{host_};

  EXPECT_THROW(RunConversion(host_.Sources(), host_.Options(), reportOnly, RunMode::Run),
               UserError);
  EXPECT_EQ(ReadFileBytes(Output("a.jpg")), "earlier");
  EXPECT_EQ(host_.Skipped, Events{Output("a.jpg")});
  EXPECT_TRUE(host_.Questions.empty());
  EXPECT_TRUE(host_.ErrorKinds.empty()) << "no one was asked about the missing source";
  EXPECT_FALSE(std::filesystem::exists(Output("c.jpg")));

  // Keeps c.jpg only, so that this run has no error and no existing output and can reach its
  // finish. The events then end without "sound".
  host_.Rows = {host_.Rows[2]};
  host_.Events.clear();
  RunConversion(host_.Sources(), host_.Options(), reportOnly, RunMode::Run);
  EXPECT_EQ(host_.Events, (Events{"start 1", "show c.jpg 1 / 1", "advance", "finish"}));
  EXPECT_TRUE(std::filesystem::exists(Output("c.jpg")));

  RunConversion(host_.Sources(), host_.Options(), reportOnly, RunMode::Preview);
  EXPECT_TRUE(host_.Previews.empty());
}

TEST_F(RunConversionTest, APageThatCannotBeCreatedIsReportedAndThePicturesWritten) {
  AddRow("a.jpg");
  // A folder under the page's name makes creating the file fail.
  std::filesystem::create_directories(Output("photo.html"));
  host_.Advanced.AutoCreateHtml = true;

  RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);

  // The failure is told as a message and not thrown: the call above returns normally and the
  // picture stays written.
  EXPECT_TRUE(
      Logged("message Framara: Cannot create file " + Output("photo.html") + ": Is a directory"));
  EXPECT_EQ(host_.Written, Events{Output("a.jpg")});
}

// The run takes its options once, at its start: the widths, colours and switches of every
// picture are those it started with.
TEST_F(RunConversionTest, TakesItsOptionsOnceAtTheStart) {
  AddRow("a.jpg");
  AddRow("b.jpg");
  host_.Controls.InnerBorderText = "4";
  // A copy kept by the test, so that the callback below can change the very object that was handed
  // to the run.
  RunOptions options = host_.Options();
  // Acts when the second picture is shown, after the first was framed and before the second is
  // checked. The callback depends on the host having logged the show event before it calls this.
  host_.OnShow = [&options](testing::FakeRunHost& host) {
    if (host.Events.back() == "show b.jpg 2 / 2") {
      options.Controls.InnerColor = 0x0000FF;
      options.Controls.InnerBorderText = "0";
    }
  };

  RunConversion(host_.Sources(), options, host_.Hosts(), RunMode::Run);

  const testing::ReadBack a = ReadTestJpeg(Output("a.jpg")), b = ReadTestJpeg(Output("b.jpg"));
  EXPECT_EQ(b.Width, a.Width);
  // An inner border of 4 makes a side 10 wide, so 20 + 20 = 40. Had the run taken the later "0",
  // b.jpg would be 20 + 12 = 32 wide.
  EXPECT_EQ(b.Width, 40);
  // Columns 6 to 9 are the inner band, so x = 7 reads its dark default colour. The colour set in
  // the callback is full red and would read near 255.
  EXPECT_LT(a.At(7, 12).Red, 60);
  EXPECT_LT(b.At(7, 12).Red, 60);
}

// The file is written in gray; the preview shows the same gray, bands included.
TEST_F(RunConversionTest, GrayscaleTurnsThePictureAndItsBandsGray) {
  struct Case {
    const char* name;
    bool autoResize;
    int canvasWidth;
  };
  // The 64 x 48 source gives 64 + 14 = 78 as it is, and 32 + 14 = 46 when resized to the fixed
  // width of 32.
  const Case cases[] = {{"as decoded", false, 78}, {"adjusted", true, 46}};
  AddRow("colour.jpg", 64, 48);
  host_.Advanced.Grayscale = true;
  host_.Controls.InnerColor = 0x0000FF;
  host_.Controls.FixedWidthText = "32";
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    host_.Previews.clear();
    host_.Controls.UseAutoResize = row.autoResize;
    RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Preview);
    ASSERT_EQ(host_.Previews.size(), 1u);
    const TPixelBuffer& canvas = host_.Previews[0];
    EXPECT_EQ(canvas.Width, row.canvasWidth);
    // The picture begins at 7, so (12, 12) is its pixel (5, 5). Equal channels show that it is
    // gray, whatever its level.
    const Rgb picture = testing::PixelAt(canvas, 12, 12);
    EXPECT_EQ(picture.Red, picture.Green);
    EXPECT_EQ(picture.Green, picture.Blue);
    // The colour value holds red in its lowest byte. Column 6 is the inner band, one pixel wide,
    // and full red has a gray of 0.299 x 255, about 76.
    EXPECT_EQ(testing::PixelAt(canvas, 6, 12), (Rgb{76, 76, 76}));  // the red inner band
  }
  host_.Controls.UseAutoResize = true;
  RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);
  // One component means that the file is stored as a gray JPEG, not as colour with equal channels.
  EXPECT_EQ(ReadTestJpeg(Output("colour.jpg")).Components, 1);
}

// A fixed width of zero or below means no resize and is not reported; a target beyond the
// picture limit is named with the picture, then the picture is framed as decoded.
TEST_F(RunConversionTest, AFixedWidthNoPictureCanHaveLeavesThePictureAsDecoded) {
  const std::string photo = AddRow("photo.jpg", 64, 48);
  host_.Controls.UseAutoResize = true;
  host_.Controls.NoUpscale = false;
  // The height follows the picture's shape: 100000 x 48 / 64 = 75000. That makes 7.5 billion
  // pixels, far above the limit of 268435456, so the message comes before the preview.
  const struct {
    const char* fixedWidth;
    Events events;
  } cases[] = {
      {"0", {"preview"}},
      {"-5", {"preview"}},
      {"100000",
       {"message Framara: " + photo +
            ": the picture cannot be resized to 100000 x 75000, more than the 268435456 pixels "
            "a picture may have; it is framed at its own size",
        "preview"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.fixedWidth);
    host_.Previews.clear();
    host_.Events.clear();
    host_.Controls.FixedWidthText = row.fixedWidth;
    RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Preview);
    ASSERT_EQ(host_.Previews.size(), 1u);
    // 64 + 14 in all the rows: with or without a message, the picture keeps its own size.
    EXPECT_EQ(host_.Previews[0].Width, 78);
    EXPECT_EQ(host_.Events, row.events);
  }
}

}  // namespace
}  // namespace framara
