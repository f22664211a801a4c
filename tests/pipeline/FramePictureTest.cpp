/*
 * Checks the framing of a picture and its conversion to gray, on synthetic pictures held in
 * memory. The main test turns each table row into options, frames a picture whose colours tell
 * their own coordinates, and compares the canvas with Expected, which restates the framing rules
 * one pixel at a time. The default frame and the refused sizes are checked against fixed numbers
 * instead. A change to the framing rules therefore has to be made in Expected and in those numbers
 * too.
 */
#include <gtest/gtest.h>

#include <optional>

#include "common/UserError.h"
#include "pipeline/FramePicture.h"
#include "pipeline/GrayConversion.h"
#include "support/Pictures.h"

namespace framara {
namespace {

using testing::PixelAt;
using testing::Rgb;

// Stored as 0x00BBGGRR: red, green, blue and yellow. All four differ, so a band painted in the
// wrong place or order shows up as a wrong colour.
constexpr Colour kInner = 0x0000FF, kMid = 0x00FF00, kOuter = 0xFF0000, kBottom = 0x00FFFF;

// The lowest byte is red, so 0x00FFFF becomes {255, 255, 0}.
Rgb RgbOf(Colour colour) {
  return {static_cast<std::uint8_t>(colour & 0xFF), static_cast<std::uint8_t>(colour >> 8 & 0xFF),
          static_cast<std::uint8_t>(colour >> 16 & 0xFF)};
}

// The colour depends on the position, so a picture shifted by one pixel fails the comparison. The
// fixed 7 in blue keeps it apart from the frame colours, whose channels are 0 or 255.
Rgb PictureColour(int x, int y) {
  return {static_cast<std::uint8_t>(100 + x), static_cast<std::uint8_t>(50 + y), 7};
}
Rgb SignatureColour(int x, int y) {
  return {9, static_cast<std::uint8_t>(200 + x), static_cast<std::uint8_t>(150 + y)};
}

// An engaged value may be negative, which is not the same as none: -2 is a band that is switched
// on and narrows the canvas.
struct Bands {
  // none: switched off
  std::optional<int> inner = std::nullopt, mid = std::nullopt, outer = std::nullopt,
                     bottom = std::nullopt;
};

// A band that is off still gets the width 99. Code that used a width without looking at its switch
// would give a canvas far too large, where a 0 would hide the mistake.
ConversionOptions OptionsWith(const Bands& bands, bool leftAlign) {
  ConversionOptions options;
  options.UseInnerBorder = bands.inner.has_value();
  options.InnerBorder = bands.inner.value_or(99);
  options.UseMidBorder = bands.mid.has_value();
  options.MidBorder = bands.mid.value_or(99);
  options.UseOuterBorder = bands.outer.has_value();
  options.OuterBorder = bands.outer.value_or(99);
  options.UseBottomSpace = bands.bottom.has_value();
  options.BottomSpace = bands.bottom.value_or(99);
  options.InnerColor = kInner;
  options.MidColor = kMid;
  options.OuterColor = kOuter;
  options.BottomColor = kBottom;
  options.LeftAlign = leftAlign;
  options.WriteExif = false;
  return options;
}

// The colour of one canvas pixel, decided pixel by pixel from the framing rules, the later
// area winning: picture, outer, middle and inner band, then signature or margin.
Rgb Expected(int x, int y, int W, int H, int Wp, int Hp, const Bands& b, bool leftAlign, int Ws,
             int Hs) {
  // p is the inset of the picture, c that of the inner band and T the first margin row. For a 9 x
  // 6 picture with bands 1, 2, 1 and margin 4, H is 18, p is 4, c is 3 and T is 18 - 3 - 4 = 11;
  // the picture ends at row 9 and the inner band closes at row 10.
  const int i = b.inner.value_or(0), m = b.mid.value_or(0), o = b.outer.value_or(0);
  const int bottom = b.bottom.value_or(0);
  const int p = i + m + o, c = o + m, T = H - c - bottom;
  // True on a ring of the given width just inside the rectangle. With a width of zero or less no
  // pixel passes, so a negative band moves its neighbours but paints nothing itself.
  auto inFrame = [&](int left, int top, int right, int lower, int width) {
    return x >= left && x < right && y >= top && y < lower &&
           (x < left + width || x >= right - width || y < top + width || y >= lower - width);
  };
  Rgb colour{255, 255, 255};
  if (x >= p && x < p + Wp && y >= p && y < p + Hp) colour = PictureColour(x - p, y - p);
  if (inFrame(0, 0, W, H, o)) colour = RgbOf(kOuter);
  if (inFrame(o, o, W - o, H - o, m)) colour = RgbOf(kMid);
  if (inFrame(c, c, W - c, T, i)) colour = RgbOf(kInner);
  if (!b.bottom) return colour;
  // The left edge can be negative: a signature 20 wide on a canvas 17 wide starts at 17 - 3 - 20 =
  // -6, and its column 6 lands on canvas column 0.
  const int signatureLeft = leftAlign ? c : W - c - Ws;
  const bool inSignatureColumns = Ws > 0 && x >= signatureLeft && x < signatureLeft + Ws;
  // The signature is not cut at the margin. With margin 2 and height 6 it starts at row 11 and
  // runs over the lower bands to the canvas edge at row 15.
  if (inSignatureColumns && y >= T && y < T + Hs) return SignatureColour(x - signatureLeft, y - T);
  // The margin colour skips the signature's columns over their full height, so below a shorter
  // signature the white background stays visible.
  if (!inSignatureColumns && x >= c && x < W - c && y >= T && y < T + bottom) {
    return RgbOf(kBottom);
  }
  return colour;
}

TEST(FramePictureTest, PaintsEveryAreaWhereItBelongs) {
  struct Case {
    const char* name;
    int pictureWidth, pictureHeight;
    Bands bands;
    int signatureWidth, signatureHeight;  // 0: no signature
    bool leftAlign;
    int canvasWidth, canvasHeight;
  };
  // The canvas is the picture plus twice the sum of the bands, plus the margin in height: 9 + 2 *
  // 4 = 17 by 6 + 8 + 4 = 18 for the third row. Negative values enter the same sum.
  const Case cases[] = {
      {"all off: the canvas is the picture", 9, 6, {}, 0, 0, false, 9, 6},
      {"margin only", 9, 6, {.bottom = 4}, 0, 0, false, 9, 10},
      {"three bands and margin", 9, 6, {1, 2, 1, 4}, 0, 0, false, 17, 18},
      {"inner off: margin right below the picture",
       9,
       6,
       {.mid = 2, .outer = 1, .bottom = 3},
       0,
       0,
       false,
       15,
       15},
      {"left signature shorter than the margin", 9, 6, {1, 2, 1, 5}, 4, 3, true, 17, 19},
      {"right signature wider than the canvas", 9, 6, {1, 2, 1, 4}, 20, 2, false, 17, 18},
      {"signature taller than the margin", 9, 6, {1, 2, 1, 2}, 3, 6, true, 17, 16},
      {"signature with the margin off", 9, 6, {1, 2, 1, std::nullopt}, 3, 3, true, 17, 14},
      {"negative inner band", 9, 6, {-2, 3, 1, 4}, 0, 0, false, 13, 14},
      {"negative margin", 9, 6, {1, 2, 1, -3}, 2, 2, false, 17, 11},
      {"negative outer band shifts the others out", 9, 6, {1, 3, -2, 4}, 3, 2, true, 13, 14},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const ConversionOptions options = OptionsWith(row.bands, row.leftAlign);
    const TPixelBuffer picture =
        testing::MakePicture(row.pictureWidth, row.pictureHeight, PictureColour);
    std::optional<TPixelBuffer> signature;
    if (row.signatureWidth > 0) {
      signature = testing::MakePicture(row.signatureWidth, row.signatureHeight, SignatureColour);
    }
    const TPixelBuffer canvas =
        FramePicture(picture, options, signature ? &*signature : nullptr, Caption{});
    // The loops and Expected take their size from the canvas, so a wrong size has to stop the test
    // before any pixel is compared.
    ASSERT_EQ(canvas.Width, row.canvasWidth);
    ASSERT_EQ(canvas.Height, row.canvasHeight);
    for (int y = 0; y < canvas.Height; ++y) {
      for (int x = 0; x < canvas.Width; ++x) {
        ASSERT_EQ(PixelAt(canvas, x, y),
                  Expected(x, y, canvas.Width, canvas.Height, row.pictureWidth, row.pictureHeight,
                           row.bands, row.leftAlign, row.signatureWidth, row.signatureHeight))
            << "at " << x << "," << y;
      }
    }
  }
}

// The default frame with the margin on: 640 x 480 gives 654 x 514.
TEST(FramePictureTest, LaysOutTheDefaultFrame) {
  // The picture inset is 1 + 5 + 1 = 7, the band inset leaves out the inner band and is 6, and the
  // margin starts at 514 - 6 - 20 = 488.
  ConversionOptions options = OptionsWith({1, 5, 1, 20}, false);
  const FrameLayout layout = LayOutFrame(640, 480, options);
  EXPECT_EQ(layout.CanvasWidth, 654);
  EXPECT_EQ(layout.CanvasHeight, 514);
  EXPECT_EQ(layout.PictureInset, 7);
  EXPECT_EQ(layout.BandInset, 6);
  EXPECT_EQ(layout.MarginTop, 488);

  const TPixelBuffer canvas =
      FramePicture(testing::MakePicture(640, 480, PictureColour), options, nullptr, Caption{});
  // The points lie on both sides of the borders between areas: row 487 is the last of the inner
  // band, 488 to 507 are the margin, and 508 is back in the middle band.
  EXPECT_EQ(PixelAt(canvas, 7, 7), PictureColour(0, 0));
  EXPECT_EQ(PixelAt(canvas, 6, 487), RgbOf(kInner));
  EXPECT_EQ(PixelAt(canvas, 647, 6), RgbOf(kInner));
  EXPECT_EQ(PixelAt(canvas, 6, 488), RgbOf(kBottom));
  EXPECT_EQ(PixelAt(canvas, 647, 507), RgbOf(kBottom));
  EXPECT_EQ(PixelAt(canvas, 5, 508), RgbOf(kMid));
  EXPECT_EQ(PixelAt(canvas, 653, 513), RgbOf(kOuter));
}

TEST(FramePictureTest, RefusesACanvasWithoutPixelsOrBeyondTheLimit) {
  struct Case {
    const char* name;
    Bands bands;
    const char* text;
  };
  // The sizes come from a 10 x 12 picture: 10 - 2 * 5 = 0, 12 - 20 = -8, and 10 + 2 * 1048576 =
  // 2097162.
  const Case cases[] = {
      {"width zero", {.inner = -5}, "The borders leave no room for the picture (0 x 2)"},
      {"height below zero", {.bottom = -20}, "The borders leave no room for the picture (10 x -8)"},
      {"huge borders",
       {.outer = 1 << 20},
       "The picture is too large to be framed (2097162 x 2097164)"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const ConversionOptions options = OptionsWith(row.bands, false);
    const TPixelBuffer picture = testing::MakePicture(10, 12, PictureColour);
    try {
      FramePicture(picture, options, nullptr, Caption{});
      ADD_FAILURE() << "no error";
    } catch (const UserError& error) {
      EXPECT_STREQ(error.what(), row.text);
    }
  }
}

TEST(GrayConversionTest, UsesTheLuminanceRoundedToNearest) {
  struct Case {
    const char* name;
    Rgb colour;
    std::uint8_t level;
  };
  // The weights are 0.299, 0.587 and 0.114. The row {1, 123, 0} gives 0.299 + 72.201 = 72.5
  // exactly, so it tells rounding up from cutting off.
  const Case cases[] = {
      {"red", {255, 0, 0}, 76},
      {"green", {0, 255, 0}, 150},
      {"blue", {0, 0, 255}, 29},
      {"white", {255, 255, 255}, 255},
      {"half rounds up", {1, 123, 0}, 73},
      {"black", {0, 0, 0}, 0},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    TPixelBuffer picture = testing::MakePicture(3, 2, [&](int, int) { return row.colour; });
    // Three pixels take bytes 0 to 8, so byte 9 is the first one past the picture's own data.
    picture.Rows[0][9] = 0xEE;  // a filler byte, which stays as it is
    ConvertToGray(picture);
    EXPECT_EQ(PixelAt(picture, 2, 1), (Rgb{row.level, row.level, row.level}));
    EXPECT_EQ(picture.Rows[0][9], 0xEE);
  }
}

}  // namespace
}  // namespace framara
