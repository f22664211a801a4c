// The caption font, tested by geometry rather than by glyph shapes, which change with the
// font's version: where the text starts, that it stays in its box, that only glyph pixels
// darken and that the rows' filler bytes stay as they were.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <climits>
#include <cstring>
#include <thread>
#include <vector>

#include "Utf8.h"
#include "imaging/PixelBuffer.h"
#include "support/TempDir.h"
#include "text/CaptionFont.h"

namespace framara {
namespace {

// Draws text on canvases of one known colour and then scans them for what changed, so that
// placement, clipping and blending can be checked without knowing the glyph shapes. Measurements
// are held against Qt's for the same font request, and drawings by other font objects and by
// several threads against one reference, byte by byte. The last test covers the UTF-8 decoder by
// itself, with the replacement characters it gives for invalid input.
constexpr std::uint8_t kBlue = 40, kGreen = 160, kRed = 220;
constexpr std::uint8_t kFiller = 0xA5;
constexpr const char* kCaption = "E950 ( E : 1/125 \" , A : 5.6 )";
constexpr const char* kHangul = "\xEC\xBA\x90\xEB\x85\xBC \xEC\xB9\xB4\xEB\xA9\x94\xEB\x9D\xBC";

// A canvas in one colour whose rows' filler bytes hold a sentinel.
TPixelBuffer Canvas(int width, int height) {
  TPixelBuffer canvas(width, height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = canvas.Rows[y];
    for (int x = 0; x < width; ++x) {
      row[3 * x] = kBlue, row[3 * x + 1] = kGreen, row[3 * x + 2] = kRed;
    }
    // Marks the bytes between the last pixel and the stride, which drawing must not touch; a glyph
    // that runs over the right edge would show up here.
    std::fill(row + 3 * width, row + canvas.RowStride, kFiller);
  }
  return canvas;
}

// What drawing did to a canvas made by Canvas().
struct Drawn {
  // Starts inverted so that the first changed pixel sets all four bounds. The bounds are
  // inclusive, and a Right of -1 means that nothing changed.
  int Left = INT_MAX, Top = INT_MAX, Right = -1, Bottom = -1;  // box of the changed pixels
  int Changed = 0;
  int DarkestRed = 255;
  bool OnlyDarkened = true;  // every changed pixel is the background's colour, darker
  bool FillerIntact = true;
};

Drawn Inspect(const TPixelGrid& canvas) {
  Drawn drawn;
  for (int y = 0; y < canvas.Height; ++y) {
    const std::uint8_t* row = canvas.Rows[y];
    drawn.FillerIntact &= std::all_of(row + 3 * canvas.Width, row + canvas.RowStride,
                                      [](std::uint8_t byte) { return byte == kFiller; });
    for (int x = 0; x < canvas.Width; ++x) {
      const std::uint8_t blue = row[3 * x], green = row[3 * x + 1], red = row[3 * x + 2];
      if (blue == kBlue && green == kGreen && red == kRed) continue;
      drawn.Left = std::min(drawn.Left, x), drawn.Right = std::max(drawn.Right, x);
      drawn.Top = std::min(drawn.Top, y), drawn.Bottom = std::max(drawn.Bottom, y);
      ++drawn.Changed;
      drawn.DarkestRed = std::min<int>(drawn.DarkestRed, red);
      // Darkened toward black: each channel scaled by the red channel's factor, give or take
      // the rounding of each channel.
      const double factor = red / double{kRed};
      // With red at 110, half of 220, blue must lie within 2 of 20 and green within 2 of 80. The
      // test on red rules out a pixel that became lighter in the same proportion.
      drawn.OnlyDarkened &= red <= kRed && std::abs(blue - kBlue * factor) <= 2.0 &&
                            std::abs(green - kGreen * factor) <= 2.0;
    }
  }
  return drawn;
}

bool SamePixels(const TPixelBuffer& a, const TPixelBuffer& b) {
  // The size check comes first to keep memcmp within both buffers.
  return a.DataSize == b.DataSize && std::memcmp(a.PixelData, b.PixelData, a.DataSize) == 0;
}

TEST(CaptionFontTest, DrawsDarkGlyphsOnlyInTheTextBox) {
  CaptionFont font;
  ASSERT_TRUE(font.Found());
  TPixelBuffer canvas = Canvas(301, 24);
  // Puts the top of the text box at row 4, which leaves room to see pixels drawn above it.
  const int x = 7, baseline = 4 + font.Ascent();
  ASSERT_TRUE(font.DrawText(canvas, x, baseline, kCaption));
  const Drawn drawn = Inspect(canvas);
  const int width = font.HorizontalAdvance(kCaption);
  EXPECT_GE(drawn.Left, x);
  EXPECT_LE(drawn.Left, x + 2);
  // x + width is already one past the last column of the advance, so this leaves one pixel of
  // slack.
  EXPECT_LE(drawn.Right, x + width);
  EXPECT_GT(drawn.Right, x + width - 4);
  EXPECT_GE(drawn.Top, baseline - font.Ascent());
  EXPECT_LE(drawn.Bottom, baseline + 4);
  EXPECT_TRUE(drawn.OnlyDarkened);
  EXPECT_LT(drawn.DarkestRed, 80) << "the glyphs are drawn in black";
  // Glyphs, no filled box behind them.
  const int boxArea = (drawn.Right - drawn.Left + 1) * (drawn.Bottom - drawn.Top + 1);
  EXPECT_LT(drawn.Changed, boxArea / 2);
  EXPECT_TRUE(drawn.FillerIntact);
}

// The caption's place depends on these: they stay within a pixel of Qt's for the
// same font request.
TEST(CaptionFontTest, MeasuresAsQtDoes) {
  QFont reference(QStringLiteral("sans-serif"));
  reference.setStyleHint(QFont::SansSerif);
  reference.setPixelSize(CaptionFont::kPixelSize);
  const QFontMetrics metrics(reference);
  CaptionFont font;
  EXPECT_EQ(font.Ascent(), metrics.ascent());
  for (const char* text :
       {kCaption, "COOLPIX P7000 ( E : 1/60 \" , A : 2.8 )", "iiii", "WWWW", kHangul}) {
    SCOPED_TRACE(text);
    // Four equal glyphs in a row multiply an error in one advance, so a tolerance of one pixel in
    // total keeps the single advances close as well.
    EXPECT_NEAR(font.HorizontalAdvance(text), metrics.horizontalAdvance(QString::fromUtf8(text)),
                1);
  }
}

// Drawn on a canvas that cuts through the text, the pixels equal that part of the same text
// drawn whole on a larger canvas.
TEST(CaptionFontTest, ClipsAtTheCanvasEdges) {
  CaptionFont font;
  constexpr int kX = 30, kBaseline = 25;
  TPixelBuffer whole = Canvas(260, 40);
  font.DrawText(whole, kX, kBaseline, kCaption);
  struct Case {
    const char* name;
    int left, top, width, height;  // the small canvas's place on the large one
  };
  // On the small canvas the text starts at 30 - left with its baseline at 25 - top: the left edge
  // case draws at x = -5, and the bottom edge case has its baseline at 15, below its last row 12.
  const Case cases[] = {
      {"left edge", 35, 10, 37, 21},    {"right edge", 0, 10, 61, 21},
      {"top edge", 20, 20, 45, 11},     {"bottom edge", 20, 10, 45, 13},
      {"all four edges", 40, 18, 9, 5},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    TPixelBuffer part = Canvas(row.width, row.height);
    font.DrawText(part, kX - row.left, kBaseline - row.top, kCaption);
    EXPECT_TRUE(Inspect(part).FillerIntact);
    // Without this, a blank canvas compared with a blank part would pass.
    EXPECT_GT(Inspect(part).Changed, 0);
    for (int y = 0; y < row.height; ++y) {
      // Only pixels are compared, as the bytes after them are filler here but further pixels on
      // the large canvas.
      ASSERT_EQ(std::memcmp(part.Rows[y], whole.Rows[row.top + y] + 3 * row.left, 3 * row.width), 0)
          << "row " << y;
    }
  }
  // Positions wholly outside the canvas. INT_MAX - 3 overflows int as soon as more than 3 is added
  // to x, and INT_MIN as soon as anything is subtracted, so clipping must not depend on such sums.
  for (const auto& [x, baseline] :
       {std::pair{-1000, 20}, std::pair{10000, 20}, std::pair{5, -100}, std::pair{5, 1000},
        std::pair{INT_MAX - 3, 20}, std::pair{INT_MIN, INT_MIN}}) {
    TPixelBuffer canvas = Canvas(21, 15);
    font.DrawText(canvas, x, baseline, kCaption);
    EXPECT_EQ(Inspect(canvas).Changed, 0) << x << ", " << baseline;
    EXPECT_TRUE(Inspect(canvas).FillerIntact);
  }
}

TEST(CaptionFontTest, DrawsHangulFromAFallbackFace) {
  CaptionFont font;
  const auto drawing = [&font](const char* text) {
    TPixelBuffer canvas = Canvas(101, 20);
    font.DrawText(canvas, 2, 15, text);
    return canvas;
  };
  const TPixelBuffer hangul = drawing(kHangul);
  const Drawn drawn = Inspect(hangul);
  EXPECT_GT(drawn.Changed, 40);
  EXPECT_TRUE(drawn.OnlyDarkened);
  EXPECT_LE(drawn.Right, 2 + font.HorizontalAdvance(kHangul));
  // Real glyphs, not one missing-glyph box for every character.
  EXPECT_FALSE(SamePixels(drawing("\xEA\xB0\x80"), drawing("\xEB\x82\x98")));
}

TEST(CaptionFontTest, EmptyTextDrawsNothing) {
  CaptionFont font;
  TPixelBuffer canvas = Canvas(21, 15);
  // Success does not mean that pixels changed; the false result is expected where no font was
  // found.
  EXPECT_TRUE(font.DrawText(canvas, 3, 12, ""));
  EXPECT_TRUE(SamePixels(canvas, Canvas(21, 15)));
  EXPECT_EQ(font.HorizontalAdvance(""), 0);
}

TEST(CaptionFontTest, EveryFontObjectAndThreadDrawsTheSamePixels) {
  const std::string text = std::string(kCaption) + " " + kHangul;
  const auto drawing = [&text](CaptionFont& font) {
    TPixelBuffer canvas = Canvas(301, 20);
    font.DrawText(canvas, 4, 15, text);
    return canvas;
  };
  CaptionFont first, second;
  const TPixelBuffer reference = drawing(first);
  EXPECT_TRUE(SamePixels(drawing(second), reference));
  EXPECT_TRUE(SamePixels(drawing(first), reference)) << "drawn again from rendered glyphs";
  // Not used before the threads start, so they meet while its glyphs still have to be rendered.
  CaptionFont shared;
  std::vector<TPixelBuffer> results;
  // All buffers are in place before the first thread starts, because the threads hold references
  // to the elements, which growth of the vector would invalidate.
  for (int i = 0; i < 4; ++i) results.emplace_back(0, 0);
  std::vector<std::thread> threads;
  for (TPixelBuffer& result : results) {
    threads.emplace_back([&result, &shared, &drawing] { result = drawing(shared); });
  }
  for (std::thread& thread : threads) thread.join();
  for (const TPixelBuffer& result : results) EXPECT_TRUE(SamePixels(result, reference));
}

TEST(CaptionFontTest, InvalidUtf8IsDrawnAsReplacementCharacters) {
  CaptionFont font;
  // Holds a byte that never occurs in UTF-8, a lead byte followed by ASCII, and a three-byte
  // sequence cut short at the end.
  const std::string broken = "\xFF\xC3(abc\xE2\x82";
  TPixelBuffer canvas = Canvas(101, 20);
  EXPECT_TRUE(font.DrawText(canvas, 2, 15, broken));
  EXPECT_GT(Inspect(canvas).Changed, 0);
  // The broken bytes have to take up room of their own and not be dropped.
  EXPECT_GT(font.HorizontalAdvance(broken), font.HorizontalAdvance("(abc"));
}

TEST(CaptionFontTest, WithoutAnyFontNothingIsDrawn) {
  const testing::TempDir folder;
  const std::string config = folder.Path("no-fonts.conf");
  // A configuration that names no font folders, so the lookup finds nothing whatever the system
  // has installed.
  testing::WriteFileBytes(config, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  CaptionFont font(config);
  TPixelBuffer canvas = Canvas(21, 15);
  EXPECT_FALSE(font.Found());
  EXPECT_FALSE(font.DrawText(canvas, 2, 12, kCaption));
  EXPECT_EQ(font.HorizontalAdvance(kCaption), 0);
  EXPECT_EQ(font.Ascent(), 0);
  EXPECT_TRUE(SamePixels(canvas, Canvas(21, 15)));
}

TEST(Utf8Test, CodePoints) {
  struct Case {
    const char* name;
    std::string text;
    std::u32string points;
  };
  // In the malformed cases each offending byte gives one U+FFFD, not each sequence: F4 90 80 80
  // gives four and E2 82 gives two. An ASCII byte after a lead byte is kept. The text with a zero
  // byte needs an explicit length, as it would otherwise end there.
  const Case cases[] = {
      {"ASCII", "Ab", U"Ab"},
      {"two bytes", "\xC3\xA9", U"\u00E9"},
      {"three bytes, Hangul", "\xEA\xB0\x80", U"\uAC00"},
      {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut short at the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
      {"lead byte before ASCII", "\xC3(", U"\uFFFD("},
      {"stray continuation byte", "\x80z", U"\uFFFDz"},
      {"a zero byte", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(CodePoints(row.text) == row.points);
  }
}

}  // namespace
}  // namespace framara
