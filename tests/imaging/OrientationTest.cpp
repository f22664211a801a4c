#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "imaging/Orientation.h"
#include "support/Pictures.h"

namespace framara {
namespace {

using testing::MakePicture;
using testing::PaddingIntact;
using testing::RandomPicture;

// A picture whose pixels carry letters: pixel bytes 'a' + i, so a grid reads as rows of text.
std::vector<std::string> Letters(const TPixelGrid& picture) {
  std::vector<std::string> rows;
  for (int y = 0; y < picture.Height; ++y) {
    std::string row;
    for (int x = 0; x < picture.Width; ++x) {
      const std::uint8_t* pixel = picture.Rows[y] + 3 * x;
      // All three bytes must agree with the letter, so a swapped channel shows too.
      row += pixel[0] == pixel[1] - 1 && pixel[1] == pixel[2] - 1 ? char(pixel[0]) : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

bool FillerIsZero(const TPixelGrid& picture) {
  for (int y = 0; y < picture.Height; ++y) {
    for (int i = 3 * picture.Width; i < picture.RowStride; ++i) {
      if (picture.Rows[y][i] != 0) return false;
    }
  }
  return true;
}

// The stored picture
//   a b c
//   d e f
// turned upright for each value, as a viewer shows it.
TEST(OrientationTest, EachValueTurnsAnAsymmetricPictureAsAViewerShowsIt) {
  const TPixelBuffer stored = MakePicture(3, 2, [](int x, int y, int b) {
    return 'a' + 3 * y + x + b;  // blue = the letter, green and red one and two above it
  });
  struct Case {
    const char* name;
    int orientation;
    std::vector<std::string> upright;
  };
  const Case cases[] = {
      {"1 upright", 1, {"abc", "def"}},
      {"2 mirrored left to right", 2, {"cba", "fed"}},
      {"3 half turn", 3, {"fed", "cba"}},
      {"4 mirrored top to bottom", 4, {"def", "abc"}},
      {"5 mirrored over the main diagonal", 5, {"ad", "be", "cf"}},
      {"6 quarter turn clockwise", 6, {"da", "eb", "fc"}},
      {"7 mirrored over the other diagonal", 7, {"fc", "eb", "da"}},
      {"8 quarter turn counter-clockwise", 8, {"cf", "be", "ad"}},
      {"0 reads as upright", 0, {"abc", "def"}},
      {"9 reads as upright", 9, {"abc", "def"}},
      {"a negative value reads as upright", -6, {"abc", "def"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPixelBuffer upright = TurnUpright(stored, c.orientation);
    EXPECT_EQ(Letters(upright), c.upright);
    EXPECT_EQ(SwapsSides(c.orientation), upright.Width != stored.Width);
    EXPECT_EQ(IsUpright(c.orientation), c.upright == Letters(stored));
    EXPECT_TRUE(FillerIsZero(upright));
  }
  EXPECT_TRUE(PaddingIntact(stored));
}

// The stored pixel that a viewer shows at (x, y) of the upright picture, straight from the
// meaning of each value: which stored side is the upright top, and which is its left.
const std::uint8_t* ShownPixel(const TPixelGrid& stored, int orientation, int x, int y) {
  const int right = stored.Width - 1;
  const int bottom = stored.Height - 1;
  int sx = x, sy = y;
  switch (orientation) {
    case 2:
      sx = right - x;
      break;
    case 3:
      sx = right - x, sy = bottom - y;
      break;
    case 4:
      sy = bottom - y;
      break;
    case 5:
      sx = y, sy = x;
      break;
    case 6:
      sx = y, sy = bottom - x;
      break;
    case 7:
      sx = right - y, sy = bottom - x;
      break;
    case 8:
      sx = right - y, sy = x;
      break;
  }
  return stored.Rows[sy] + 3 * sx;
}

// Sizes that cross the turn's tiles unevenly and give every filler length on both sides.
TEST(OrientationTest, RandomPicturesMatchThePlainReference) {
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{1, 1}, {1, 7}, {131, 70}, {66, 129}, {200, 3}};
  for (const Size& size : sizes) {
    const TPixelBuffer stored = RandomPicture(size.width, size.height, 7u * size.width);
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) +
                   " orientation " + std::to_string(orientation));
      const TPixelBuffer upright = TurnUpright(stored, orientation);
      const bool swap = orientation >= 5;
      ASSERT_EQ(upright.Width, swap ? size.height : size.width);
      ASSERT_EQ(upright.Height, swap ? size.width : size.height);
      int wrong = 0;
      for (int y = 0; y < upright.Height; ++y) {
        for (int x = 0; x < upright.Width; ++x) {
          const std::uint8_t* expected = ShownPixel(stored, orientation, x, y);
          wrong += !std::equal(expected, expected + 3, upright.Rows[y] + 3 * x);
        }
      }
      EXPECT_EQ(wrong, 0);
      EXPECT_TRUE(FillerIsZero(upright));
    }
    EXPECT_TRUE(PaddingIntact(stored));
  }
}

// A turn and its inverse give the stored picture back, filler bytes and all.
TEST(OrientationTest, QuarterTurnsUndoEachOther) {
  TPixelBuffer stored = RandomPicture(37, 22, 3);
  for (int y = 0; y < stored.Height; ++y) {
    for (int i = 3 * stored.Width; i < stored.RowStride; ++i) stored.Rows[y][i] = 0;
  }
  const TPixelBuffer back = TurnUpright(TurnUpright(stored, 6), 8);
  EXPECT_EQ(testing::Memory(back), testing::Memory(stored));
}

// Bands of stored rows placed one after another, as a decode delivers them, give the whole
// turn's bytes, for bands that split the turn's tiles and the picture unevenly.
TEST(OrientationTest, BandsPlacedInTurnGiveTheWholeTurn) {
  const TPixelBuffer stored = RandomPicture(131, 70, 11);
  for (const int bandRows : {1, 5, 64, 70}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE("bands of " + std::to_string(bandRows) + " rows, orientation " +
                   std::to_string(orientation));
      const TPixelBuffer whole = TurnUpright(stored, orientation);
      TPixelBuffer placed(whole.Width, whole.Height);
      for (int top = 0; top < stored.Height; top += bandRows) {
        TPixelGrid band = stored;
        band.Rows = stored.Rows + top;
        band.PixelData = stored.Rows[top];
        band.Height = std::min(bandRows, stored.Height - top);
        PlaceTurnedBand(band, top, stored.Height, orientation, placed);
      }
      EXPECT_EQ(testing::Memory(placed), testing::Memory(whole));
    }
  }
}

TEST(OrientationTest, AnEmptyPictureStaysEmpty) {
  const TPixelBuffer empty(0, 5);
  const TPixelBuffer upright = TurnUpright(empty, 6);
  EXPECT_EQ(upright.Width, 5);
  EXPECT_EQ(upright.Height, 0);
}

}  // namespace
}  // namespace framara
