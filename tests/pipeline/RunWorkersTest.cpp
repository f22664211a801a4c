#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <stop_token>

#include "FakeRunHost.h"
#include "common/UserError.h"
#include "exif/ExifWriter.h"
#include "pipeline/RunConversion.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"

namespace framara {
namespace {

using testing::ReadFileBytes;
using Events = std::vector<std::string>;
namespace fs = std::filesystem;

// Runs with several workers, held against the run with one.
class RunWorkersTest : public ::testing::Test {
 public:
  RunWorkersTest() { Reset(); }

  void Reset() {
    fs::remove_all(dir_.Path("src"));
    fs::remove_all(dir_.Path("out"));
    fs::create_directories(dir_.Path("src/other"));
    host_ = testing::FakeRunHost{};
    host_.Controls.OutputDirectory = dir_.Path("out");
    host_.Controls.UseAutoResize = false;
    host_.Advanced.AutoCreateHtml = true;
    host_.Advanced.AutoSrcUrl = "http://";
  }
  std::string AddRow(const std::string& name, int width = 20, int height = 10) {
    const std::string path = dir_.Path("src/" + name);
    testing::WriteTestJpeg(path, width, height, [width](int x, int y) {
      return testing::Rgb{static_cast<std::uint8_t>(x * 7 + width),
                          static_cast<std::uint8_t>(y * 5), static_cast<std::uint8_t>(x * y)};
    });
    host_.Rows.push_back(path);
    return path;
  }
  // A row whose picture carries camera data, for the caption.
  std::string AddCameraRow(const std::string& name, const std::string& model, int width) {
    const std::string path = AddRow(name, width, 12);
    CameraFields camera;
    camera.Model = model;
    camera.ExposureTime = ExifRational{1, 250};
    camera.FNumber = ExifRational{8, 1};
    const std::string payload = BuildExifPayload(camera, width, 12);
    const std::size_t length = payload.size() + 2;
    std::string bytes = ReadFileBytes(path);
    bytes.insert(2, std::string{'\xFF', '\xE1', static_cast<char>(length >> 8),
                                static_cast<char>(length & 0xFF)} +
                        payload);
    testing::WriteFileBytes(path, bytes);
    return path;
  }
  // A row stored sideways (Orientation 6), turned upright by the run.
  std::string AddTurnedRow(const std::string& name, int width, int height) {
    const std::string path = AddRow(name, width, height);
    std::string bytes = ReadFileBytes(path);
    bytes.insert(2, testing::Segment(0xE1, testing::OrientationExif(6)));
    testing::WriteFileBytes(path, bytes);
    host_.Advanced.AutoRotate = true;
    return path;
  }
  std::string Output(const std::string& name) const { return dir_.Path("out/" + name); }
  void PutOutput(const std::string& name, const std::string& bytes) {
    fs::create_directories(dir_.Path("out"));
    testing::WriteFileBytes(Output(name), bytes);
  }
  // Every file of the output folder by name, hidden ones (temporary files) too.
  std::map<std::string, std::string> OutputFiles() const {
    std::map<std::string, std::string> files;
    if (!fs::exists(dir_.Path("out"))) return files;
    for (const auto& entry : fs::directory_iterator(dir_.Path("out"))) {
      files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
    }
    return files;
  }
  Events EventsWithout(const std::string& kind) const {
    Events kept;
    std::copy_if(host_.Events.begin(), host_.Events.end(), std::back_inserter(kept),
                 [&kind](const std::string& event) { return event.rfind(kind, 0) != 0; });
    return kept;
  }

  testing::TempDir dir_;
  testing::FakeRunHost host_;
};

// What one run left and told, with the progress lines apart: several workers show rows
// before earlier ones are done, in row order all the same.
struct RunRecord {
  std::map<std::string, std::string> files;
  Events told, shown, questions, written, skipped;
  bool failed = false;
};

TEST_F(RunWorkersTest, EightWorkersWriteAndTellWhatOneWorkerDoes) {
  struct Case {
    const char* name;
    std::function<void(RunWorkersTest&)> setUp;
  };
  const Case cases[] = {
      {"pictures of different sizes",
       [](RunWorkersTest& t) {
         for (int i = 0; i < 12; ++i) t.AddRow("p" + std::to_string(i) + ".jpg", 16 + 3 * i, 9 + i);
       }},
      {"failing pictures in the middle, the batch going on",
       [](RunWorkersTest& t) {
         t.AddRow("a.jpg");
         t.host_.Rows.push_back(t.dir_.Path("src/missing.jpg"));
         t.AddRow("b.jpg", 30, 12);
         testing::WriteFileBytes(t.dir_.Path("src/text.jpg"), "not a picture");
         t.host_.Rows.push_back(t.dir_.Path("src/text.jpg"));
         t.AddRow("c.jpg", 24, 24);
         t.host_.Continue = true;
       }},
      {"declined and accepted overwrites",
       [](RunWorkersTest& t) {
         for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) t.AddRow(name);
         t.PutOutput("b.jpg", "keep b");
         t.PutOutput("c.jpg", "replace c");
         t.PutOutput("e.jpg", "keep e");
         t.host_.OverwriteAnswers = {false, true, false};
       }},
      {"batch names with the date",
       [](RunWorkersTest& t) {
         for (int i = 0; i < 6; ++i) t.AddRow("x" + std::to_string(i) + ".jpg", 20 + i, 10);
         t.host_.Advanced.BatchFilenameConversion = true;
         t.host_.Advanced.Prefix = "trip-";
         t.host_.Advanced.SelIndex = 1;
       }},
      {"an adjustment that fails tells each picture's notice",
       [](RunWorkersTest& t) {
         for (int i = 0; i < 4; ++i) t.AddRow("r" + std::to_string(i) + ".jpg", 20 + i, 10);
         t.host_.Controls.UseAutoResize = true;
         t.host_.Controls.NoUpscale = false;
         t.host_.Controls.FixedWidthText = "100000";
       }},
      {"captions drawn with the one font of the run",
       [](RunWorkersTest& t) {
         for (int i = 0; i < 10; ++i) {
           t.AddCameraRow("c" + std::to_string(i) + ".jpg", "FR-" + std::to_string(100 * i), 160);
         }
         t.host_.Controls.UseBottomSpace = true;
         t.host_.Controls.WriteExif = true;
       }},
      {"one name from two folders: the second is refused once the first is written",
       [](RunWorkersTest& t) {
         t.AddRow("same.jpg", 20, 10);
         t.AddRow("other/same.jpg", 30, 14);
         t.AddRow("last.jpg");
         t.host_.Continue = true;
       }},
      {"a source that an earlier picture writes is refused once written",
       [](RunWorkersTest& t) {
         t.host_.Controls.OutputDirectory = t.dir_.Path("src");
         t.host_.Advanced.BatchFilenameConversion = true;
         t.host_.Advanced.Overwrite = true;
         t.AddRow("a.jpg", 20, 10);
         t.host_.Rows.push_back(t.dir_.Path("src/001.jpg"));  // row 1 writes it
         t.AddRow("b.jpg", 30, 16);
         t.host_.Continue = true;
       }},
      {"a memory budget of one turned picture at a time, and a picture beyond it",
       [](RunWorkersTest& t) {
         for (int i = 0; i < 5; ++i) t.AddTurnedRow("t" + std::to_string(i) + ".jpg", 400, 300 + i);
         t.AddTurnedRow("huge.jpg", 1000, 800);
         t.AddTurnedRow("last.jpg", 400, 300);
         t.host_.Advanced.MemoryMb = 1;
         t.host_.Advanced.Tables = HuffmanTables::Standard;  // the encoder holds no picture
         t.host_.Continue = true;
       }},
      {"a picture's error ends the run",
       [](RunWorkersTest& t) {
         t.AddRow("a.jpg");
         t.host_.Rows.push_back(t.dir_.Path("src/missing.jpg"));
         for (const char* name : {"c.jpg", "d.jpg", "e.jpg"}) t.AddRow(name);
       }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<RunRecord> records;
    for (int workers : {1, 8}) {
      Reset();
      row.setUp(*this);
      host_.Workers = workers;
      RunRecord record;
      try {
        RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);
      } catch (const UserError&) {
        record.failed = true;
      }
      record.files = OutputFiles();
      for (const auto& entry : fs::directory_iterator(dir_.Path("src"))) {
        if (entry.is_regular_file()) {
          record.files["src/" + entry.path().filename().string()] =
              ReadFileBytes(entry.path().string());
        }
      }
      record.told = EventsWithout("show ");
      for (const std::string& event : host_.Events) {
        if (event.rfind("show ", 0) == 0) record.shown.push_back(event);
      }
      record.questions = host_.Questions;
      record.written = host_.Written;
      record.skipped = host_.Skipped;
      records.push_back(std::move(record));
    }
    EXPECT_FALSE(records[0].written.empty());
    EXPECT_TRUE(records[0].files == records[1].files) << "the files differ";
    EXPECT_EQ(records[0].failed, records[1].failed);
    EXPECT_EQ(records[0].told, records[1].told);
    // Rows after a picture that ends the run may have been shown, never others.
    ASSERT_LE(records[0].shown.size(), records[1].shown.size());
    EXPECT_TRUE(
        std::equal(records[0].shown.begin(), records[0].shown.end(), records[1].shown.begin()));
    EXPECT_EQ(records[0].questions, records[1].questions);
    EXPECT_EQ(records[0].written, records[1].written);
    EXPECT_EQ(records[0].skipped, records[1].skipped);
    for (const auto& [name, bytes] : records[0].files) {
      EXPECT_NE(name[0], '.') << "a temporary file stayed: " << name;
    }
  }
}

// Workers wait for their share of a budget that holds one picture at a time; the one picture
// that alone needs more fails with its name, and every other is written.
TEST_F(RunWorkersTest, APictureBeyondTheMemoryBudgetFailsAndTheOthersTakeTurns) {
  for (int i = 0; i < 4; ++i) AddTurnedRow("t" + std::to_string(i) + ".jpg", 400, 300);
  const std::string huge = AddTurnedRow("huge.jpg", 1000, 800);
  host_.Advanced.MemoryMb = 1;
  host_.Advanced.Tables = HuffmanTables::Standard;  // the encoder holds no picture
  host_.Continue = true;
  host_.Workers = 4;
  RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);
  EXPECT_EQ(host_.Written.size(), 4u);
  const Events errors = EventsWithout("show ");
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [&](const std::string& event) {
                            return event.starts_with("error " + huge +
                                                     ": The picture needs more "
                                                     "memory than the run may hold at once: " +
                                                     huge + " (");
                          }),
            1);
}

// A source that the earlier picture writes, and a second picture of one name, are refused
// once the first is written, however many workers there are: never read half-written, never
// framed over it.
TEST_F(RunWorkersTest, PathsThatMeetWaitForTheEarlierPicture) {
  host_.Workers = 8;
  host_.Continue = true;
  host_.Controls.OutputDirectory = dir_.Path("src");
  host_.Advanced.BatchFilenameConversion = true;
  host_.Advanced.Overwrite = true;
  const std::string first = AddRow("a.jpg", 20, 10);
  const std::string written = dir_.Path("src/001.jpg");
  host_.Rows.push_back(written);
  RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);
  EXPECT_EQ(testing::ReadTestJpeg(written).Width, 20 + 14);
  EXPECT_FALSE(fs::exists(dir_.Path("src/002.jpg")));
  EXPECT_EQ(EventsWithout("show "), (Events{"start 2", "advance",
                                            "error " + written + ": The source " + written +
                                                " was written from " + first + " in this run",
                                            "advance", "finish", "sound"}));

  Reset();
  host_.Workers = 8;
  host_.Continue = true;
  const std::string same = AddRow("same.jpg", 20, 10);
  const std::string other = AddRow("other/same.jpg", 30, 14);
  host_.Advanced.Overwrite = true;
  RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);
  EXPECT_TRUE(host_.Questions.empty());
  EXPECT_EQ(testing::ReadTestJpeg(Output("same.jpg")).Width, 34);
  EXPECT_EQ(EventsWithout("show "),
            (Events{"start 2", "advance",
                    "error " + other + ": The output " + Output("same.jpg") + " of " + other +
                        " was already written from " + same + " in this run",
                    "advance", "finish", "sound"}));
}

// The caption case above draws: the margin under the picture holds dark glyph pixels.
TEST_F(RunWorkersTest, CaptionsAreDrawnFromTheCameraData) {
  AddCameraRow("c.jpg", "FR-100", 160);
  host_.Controls.UseBottomSpace = true;
  host_.Controls.WriteExif = true;
  host_.Workers = 8;
  RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);
  const testing::ReadBack framed = testing::ReadTestJpeg(Output("c.jpg"));
  int darkest = 255;
  for (int y = 12 + 14; y < framed.Height - 7; ++y) {
    for (int x = 7; x < framed.Width - 7; ++x)
      darkest = std::min<int>(darkest, framed.At(x, y).Green);
  }
  EXPECT_LT(darkest, 128);
}

// A worker that is done takes the next row while an earlier, larger picture is still being
// framed; what the user is told stays in row order. With two workers the third row is taken
// before the first picture's end, and the fourth only after the second's.
TEST_F(RunWorkersTest, AFreeWorkerTakesTheNextRowWhileAnEarlierOneIsFramed) {
  AddRow("a.jpg", 3000, 2000);
  for (const char* name : {"b.jpg", "c.jpg", "d.jpg"}) AddRow(name);
  host_.Workers = 2;
  host_.Advanced.AutoCreateHtml = false;
  RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run);
  const Events& events = host_.Events;
  const auto at = [&events](const std::string& event) {
    return std::find(events.begin(), events.end(), event) - events.begin();
  };
  const auto firstAdvance = at("advance");
  EXPECT_LT(at("show c.jpg 3 / 4"), firstAdvance);
  EXPECT_EQ(std::count(events.begin(), events.end(), "advance"), 4);
  EXPECT_EQ(host_.Written,
            (Events{Output("a.jpg"), Output("b.jpg"), Output("c.jpg"), Output("d.jpg")}));
}

// Stopped while the third row is taken: nothing more is taken, the pictures in hand are
// finished, written, told and kept in the page, the run reports no completion, and no
// temporary file stays.
TEST_F(RunWorkersTest, AStoppedRunFinishesThePicturesInHand) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"}) AddRow(name);
  host_.Workers = 4;
  std::stop_source stop;
  host_.OnShow = [&stop](testing::FakeRunHost& host) {
    if (host.Events.back() == "show c.jpg 3 / 6") stop.request_stop();
  };
  EXPECT_EQ(RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run,
                          stop.get_token()),
            RunEnd::Stopped);
  EXPECT_EQ(host_.Written, (Events{Output("a.jpg"), Output("b.jpg"), Output("c.jpg")}));
  EXPECT_EQ(host_.ProgressAdvanced, 3);
  EXPECT_EQ(std::count(host_.Events.begin(), host_.Events.end(), "finish"), 0);
  EXPECT_EQ(std::count(host_.Events.begin(), host_.Events.end(), "sound"), 0);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : OutputFiles()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "photo.html"}));
  EXPECT_EQ(ReadFileBytes(Output("photo.html")),
            "<img src=\"http://a.jpg\"><br><br>\r\n<img src=\"http://b.jpg\"><br><br>\r\n"
            "<img src=\"http://c.jpg\"><br><br>\r\n");
}

// Stopped while pictures in hand wait for their share of memory: the waiting ones wake and
// are dropped with those after them; the one that holds its share is finished. The first
// picture takes long enough that the run is stopped well before it is done, once the last
// row is taken or before.
TEST_F(RunWorkersTest, AStoppedRunDropsThePicturesStillWaitingForMemory) {
  AddTurnedRow("a.jpg", 3000, 2000);  // 18 MB upright
  for (const char* name : {"b.jpg", "c.jpg", "d.jpg"}) AddTurnedRow(name, 1500, 1000);
  host_.Advanced.MemoryMb = 20;  // none of the others fits beside the first
  host_.Workers = 4;
  struct Case {
    const char* name;
    const char* stopAt;
  };
  const Case cases[] = {{"before the last row", "show c.jpg 3 / 4"},
                        {"once the last row is taken", "show d.jpg 4 / 4"}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    fs::remove_all(dir_.Path("out"));
    host_.Written.clear();
    std::stop_source stop;
    host_.OnShow = [&stop, &row](testing::FakeRunHost& host) {
      if (host.Events.back() == row.stopAt) stop.request_stop();
    };
    EXPECT_EQ(RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run,
                            stop.get_token()),
              RunEnd::Stopped);
    EXPECT_EQ(host_.Written, Events{Output("a.jpg")});
    std::vector<std::string> names;
    for (const auto& [name, bytes] : OutputFiles()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "photo.html"}));
  }
}

// Ended at a picture's error: the pictures after it, framed meanwhile, are dropped whole.
TEST_F(RunWorkersTest, APicturesErrorDropsThePicturesAfterIt) {
  AddRow("a.jpg");
  const std::string missing = dir_.Path("src/missing.jpg");
  host_.Rows.push_back(missing);
  for (const char* name : {"c.jpg", "d.jpg", "e.jpg"}) AddRow(name);
  host_.Workers = 8;
  EXPECT_THROW(RunConversion(host_.Sources(), host_.Options(), host_.Hosts(), RunMode::Run),
               UserError);
  EXPECT_EQ(host_.Written, Events{Output("a.jpg")});
  std::vector<std::string> names;
  for (const auto& [name, bytes] : OutputFiles()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "photo.html"}));
  EXPECT_EQ(ReadFileBytes(Output("photo.html")), "<img src=\"http://a.jpg\"><br><br>\r\n");
}

}  // namespace
}  // namespace framara
