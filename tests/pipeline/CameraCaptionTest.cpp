// The camera caption: its text from the camera info record, and where it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "exif/CameraInfo.h"
#include "imaging/PixelBuffer.h"
#include "pipeline/CameraCaption.h"
#include "text/CaptionFont.h"

namespace framara {
namespace {

CameraInfo Record(std::string model, std::optional<double> exposure,
                  std::optional<double> fNumber) {
  CameraInfo info;
  info.Valid = true;
  info.Model = std::move(model);
  info.ExposureTime = exposure;
  info.FNumber = fNumber;
  return info;
}

TEST(CameraCaptionTest, Text) {
  struct Case {
    const char* name;
    CameraInfo info;
    std::string text;
  };
  const Case cases[] = {
      {"1/125 s", Record("E950", 0.008, 5.6), "E950 ( E : 1/125 \" , A : 5.6 )"},
      {"2 s", Record("E950", 2.0, 8.0), "E950 ( E : 2.0 \" , A : 8.0 )"},
      {"no model", Record("", 0.01, 2.8), " ( E : 1/100 \" , A : 2.8 )"},
      {"no f-number", Record("RDC-5300", 1.0 / 91, std::nullopt), "RDC-5300 ( E : 1/91 \" )"},
      {"no exposure time", Record("RDC-5300", std::nullopt, 4.0), "RDC-5300 ( A : 4.0 )"},
      {"a long exposure and no f-number", Record("M", 2.0, std::nullopt), "M ( E : 2.0 \" )"},
      {"exposure exactly 0", Record("X", 0.0, 2.0), "X ( E : 0.0 \" , A : 2.0 )"},
      {"model up to its zero byte", Record(std::string("D70\0junk", 8), 0.002, 3.5),
       "D70 ( E : 1/500 \" , A : 3.5 )"},
      {"model padded with blanks", Record("E-P3             ", 1.0 / 30, 5.6),
       "E-P3 ( E : 1/30 \" , A : 5.6 )"},
      {"model of the whole stored length", Record("KODAK CX7530 ZOOM DIGITAL CAMERA", 0.01, 2.8),
       "KODAK CX7530 ZOOM DIGITAL CAMERA ( E : 1/100 \" , A : 2.8 )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CameraCaptionText(c.info), c.text);
  }
  const std::string extreme = CameraCaptionText(Record("M", 1e300, 1.0)).value_or("");
  EXPECT_EQ(extreme.size(), kCaptionTextLimit);
  EXPECT_EQ(extreme.substr(0, 12), "M ( E : 1000");
}

// Exposures as cameras store them (a fraction, read as its double), printed as exiftool
// prints them: 1/n up to 1/4 s, the seconds with one decimal above it. Past one second the
// caption keeps its decimal ("2.0") where exiftool drops it.
TEST(CameraCaptionTest, ExposureTimes) {
  struct Case {
    const char* name;
    double exposure;
    const char* shown;
  };
  const Case cases[] = {
      {"1/8000", 1.0 / 8000, "1/8000"},
      {"1/250", 1.0 / 250, "1/250"},
      {"1/60", 1.0 / 60, "1/60"},
      {"1/8", 1.0 / 8, "1/8"},
      {"1/5", 1.0 / 5, "1/5"},
      {"2/9", 2.0 / 9, "1/5"},
      {"1/4", 0.25, "1/4"},
      {"25001/100000", 0.25001, "0.3"},
      {"3/10", 0.3, "0.3"},
      {"1/3", 1.0 / 3, "0.3"},
      {"4/10", 0.4, "0.4"},
      {"1/2", 0.5, "0.5"},
      {"6/10", 0.6, "0.6"},
      {"8/10", 0.8, "0.8"},
      {"1", 1.0, "1.0"},
      {"13/10", 1.3, "1.3"},
      {"2", 2.0, "2.0"},
      {"5/2", 2.5, "2.5"},
      {"30", 30.0, "30.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CameraCaptionText(Record("M", c.exposure, 4.0)),
              std::string("M ( E : ") + c.shown + " \" , A : 4.0 )");
  }
}

struct Box {
  int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
  int Changed = 0;
  bool Lighter = false;  // a pixel lighter than the background: something but black glyphs
};

constexpr std::uint8_t kBackground = 200;

Box ChangedPixels(const TPixelBuffer& canvas) {
  Box box;
  for (int y = 0; y < canvas.Height; ++y) {
    for (int x = 0; x < canvas.Width; ++x) {
      const std::uint8_t* pixel = canvas.Rows[y] + 3 * x;
      if (pixel[0] == kBackground && pixel[1] == kBackground && pixel[2] == kBackground) continue;
      box.Left = std::min(box.Left, x);
      box.Right = std::max(box.Right, x);
      box.Top = std::min(box.Top, y);
      box.Bottom = std::max(box.Bottom, y);
      ++box.Changed;
      box.Lighter |= pixel[0] > kBackground || pixel[1] > kBackground || pixel[2] > kBackground;
    }
  }
  return box;
}

// A record with an empty model, so that the text begins with a blank.
TEST(CameraCaptionTest, Placement) {
  CaptionFont font;
  const Caption caption{Record("", 0.01, 2.8), &font};
  struct Case {
    const char* name;
    CaptionPlace place;
    bool rightAligned;
  };
  const Case cases[] = {
      {"no signature", {.CanvasWidth = 400, .Inset = 6, .MarginTop = 40}, false},
      {"right-aligned signature",
       {.CanvasWidth = 400,
        .Inset = 6,
        .MarginTop = 40,
        .HasSignature = true,
        .SignatureWidth = 50},
       false},
      {"left-aligned signature",
       {.CanvasWidth = 400,
        .Inset = 6,
        .MarginTop = 40,
        .HasSignature = true,
        .SignatureWidth = 50,
        .LeftAlign = true},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPixelBuffer canvas(c.place.CanvasWidth, 70);
    for (int y = 0; y < canvas.Height; ++y) {
      std::fill(canvas.Rows[y], canvas.Rows[y] + 3 * canvas.Width, kBackground);
    }
    DrawCameraCaption(canvas, caption, c.place);
    const Box box = ChangedPixels(canvas);
    ASSERT_GT(box.Changed, 0);
    EXPECT_FALSE(box.Lighter);
    const int top = c.place.MarginTop + 3;
    EXPECT_GE(box.Top, top);
    EXPECT_LE(box.Top, top + 4);
    EXPECT_LT(box.Bottom, top + 16);
    if (c.rightAligned) {
      const int end = c.place.CanvasWidth - c.place.Inset - 2;  // first column past the text
      EXPECT_LT(box.Right, end);
      EXPECT_GE(box.Right, end - 3);
    } else {
      // The text begins with the blank that follows the empty model.
      EXPECT_GE(box.Left, c.place.Inset + 1);
      EXPECT_LE(box.Left, c.place.Inset + 1 + 6);
    }
    // Glyphs only: most of the text's box keeps the background.
    const int area = (box.Right - box.Left + 1) * (box.Bottom - box.Top + 1);
    EXPECT_LT(box.Changed, area / 2);
  }
}

// No caption for a record that is not valid or holds neither number (a JPEG with only a
// comment, or Exif data with only an orientation), and none without a font.
TEST(CameraCaptionTest, NothingWithoutCameraValuesOrAFont) {
  EXPECT_EQ(CameraCaptionText(CameraInfo{}), std::nullopt);
  EXPECT_EQ(CameraCaptionText(Record("E950", std::nullopt, std::nullopt)), std::nullopt);
  TPixelBuffer canvas(100, 40);
  for (int y = 0; y < canvas.Height; ++y) {
    std::fill(canvas.Rows[y], canvas.Rows[y] + 3 * canvas.Width, kBackground);
  }
  CaptionFont font;
  DrawCameraCaption(canvas, Caption{CameraInfo{}, &font},
                    {.CanvasWidth = 100, .Inset = 2, .MarginTop = 10});
  DrawCameraCaption(canvas, Caption{Record("", std::nullopt, std::nullopt), &font},
                    {.CanvasWidth = 100, .Inset = 2, .MarginTop = 10});
  DrawCameraCaption(canvas, Caption{Record("X", 0.5, 2.0), nullptr},
                    {.CanvasWidth = 100, .Inset = 2, .MarginTop = 10});
  EXPECT_EQ(ChangedPixels(canvas).Changed, 0);
}

}  // namespace
}  // namespace framara
