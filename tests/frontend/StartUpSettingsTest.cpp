/*
 * Runs StartUpSettings on loaded settings and checks the settings it returns, then the control
 * values that ControlValuesOf derives from them. The rows vary only the signature file and the
 * margin switch. Messages go to a recording sink, so each row can compare them as text.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

#include "frontend/RunOptions.h"
#include "frontend/StartUpSettings.h"
#include "support/TempDir.h"

namespace framara {
namespace {

// Keeps messages in the order they arrive, so an empty expected list also checks that nothing was
// told.
class RecordedMessages : public MessageSink {
 public:
  void ShowMessage(const std::string& text, const std::string& caption) override {
    Lines.push_back(caption + ": " + text);
  }
  std::vector<std::string> Lines;
};

TEST(StartUpSettingsTest, ClampsAndTakesTheSignaturesHeightAsTheWindowDoes) {
  testing::TempDir folder;
  const std::string signature = folder.Path("sign.bmp");
  // The sides differ, so a margin taken from the width would show as 9 instead of 13.
  QImage bitmap(9, 13, QImage::Format_RGB888);
  bitmap.fill(Qt::red);
  ASSERT_TRUE(bitmap.save(QString::fromStdString(signature), "BMP"));

  struct Case {
    const char* name;
    std::string signatureFile;
    bool marginOn;
    // The margin as shown after start-up; whether the camera line counts in the run.
    bool shownMarginOn;
    std::string shownMargin;
    bool cameraLineCounts;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"no signature, margin off", "", false, false, "40", false, {}},
      {"no signature, margin on", "", true, true, "40", true, {}},
      {"a readable signature switches the margin on", signature, false, true, "13", true, {}},
      {"an unreadable signature is told and changes nothing",
       folder.Path("missing.bmp"),
       false,
       false,
       "40",
       false,
       {"Framara: 서명파일을 열 수 없습니다. 경로를 확인하세요."}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    settings::MainSettings loaded = settings::DefaultMainSettings();
    loaded.SignatureFile = row.signatureFile;
    loaded.BottomSpaceOn = row.marginOn;
    loaded.BottomSpace = "40";
    // On in every row, so a false WriteExif in the control values comes from the margin being off.
    loaded.WriteExif = true;
    // Each level starts out of range: 150 comes back as 100, -3 as 0 and 9 as 5.
    loaded.Quality = 150;
    loaded.SharpLevel = -3;
    loaded.BlurLevel = 9;
    RecordedMessages messages;

    const settings::MainSettings shown = StartUpSettings(loaded, messages);

    EXPECT_EQ(shown.BottomSpaceOn, row.shownMarginOn);
    EXPECT_EQ(shown.BottomSpace, row.shownMargin);
    // The path stays as loaded even when the file can't be opened.
    EXPECT_EQ(shown.SignatureFile, row.signatureFile);
    EXPECT_EQ(shown.Quality, 100);
    EXPECT_EQ(shown.SharpLevel, 0);
    EXPECT_EQ(shown.BlurLevel, 5);
    EXPECT_EQ(messages.Lines, row.messages);
    const ControlValues controls = ControlValuesOf(shown, "/out");
    EXPECT_EQ(controls.WriteExif, row.cameraLineCounts);
    EXPECT_EQ(controls.UseBottomSpace, row.shownMarginOn);
    EXPECT_EQ(controls.BottomSpaceText, row.shownMargin);
  }
}

}  // namespace
}  // namespace framara
