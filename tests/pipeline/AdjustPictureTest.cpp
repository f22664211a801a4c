/*
 * Checks the rule for the size of a resized picture, then the step that resizes and filters a
 * picture, given either whole or row by row. Expected pictures are made by calling the resize and
 * the filters directly in the required order, and are compared over their whole memory, filler
 * included. The row-by-row form is held to the result of the whole-picture form. A failure of the
 * step itself must give an empty optional and one message in the sink, while an exception from the
 * row reader must reach the caller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/UserError.h"
#include "imaging/PixelFilters.h"
#include "pipeline/AdjustPicture.h"
#include "support/Pictures.h"

namespace framara {
namespace {

using testing::Memory;

// Keeps each message as "caption: text", so that one string comparison covers both parts and an
// empty list proves that nothing was reported.
class RecordingSink : public MessageSink {
 public:
  void ShowMessage(const std::string& text, const std::string& caption) override {
    Messages.push_back(caption + ": " + text);
  }
  std::vector<std::string> Messages;
};

// The seed depends only on the size, so two calls with equal sizes give equal pictures; the tests
// rely on this to get a second, untouched copy of a picture that is sharpened in place. Filler
// bytes are not written and keep the zeros of a new buffer.
TPixelBuffer NoisePicture(int width, int height) {
  TPixelBuffer picture(width, height);
  std::mt19937 random(static_cast<unsigned>(width * 7919 + height));
  for (int y = 0; y < height; ++y) {
    for (int i = 0; i < 3 * width; ++i) picture.Rows[y][i] = static_cast<std::uint8_t>(random());
  }
  return picture;
}

TEST(TargetSizeTest, SizesOfTheResizeRule) {
  struct Case {
    const char* name;
    PictureSize picture;
    int fixedWidth;
    // noUpscale keeps a picture whose measured side is already within fixedWidth. portraitByHeight
    // measures the height of a picture taller than it is wide, so 900 x 1200 becomes 599 x 800,
    // and 600 x 700 stays.
    bool noUpscale, portraitByHeight;
    PictureSize expected;
  };
  // The fraction is dropped after inexact arithmetic: 2448 * 800 / 3264 is exactly 600, but the
  // computed value falls just short and gives 599. A width of 1600 halves exactly and keeps 600.
  // An exact integer formula would therefore fail the 599 cases. In the last case the height would
  // be 6,000,000,000, hence the cap.
  const Case cases[] = {
      {"exact 600 truncates to 599", {3264, 2448}, 800, false, false, {800, 599}},
      {"1024 wide", {3264, 2448}, 1024, true, false, {1024, 767}},
      {"640 wide", {3264, 2448}, 640, true, false, {640, 479}},
      {"2592 x 1944", {2592, 1944}, 800, true, false, {800, 599}},
      {"2272 x 1704", {2272, 1704}, 800, true, false, {800, 599}},
      {"1600 x 1200", {1600, 1200}, 800, true, false, {800, 600}},
      {"2048 x 1536", {2048, 1536}, 800, true, false, {800, 600}},
      {"4000 x 3000", {4000, 3000}, 800, true, false, {800, 600}},
      {"portrait by height", {2448, 3264}, 800, false, true, {599, 800}},
      {"portrait by width", {2448, 3264}, 800, false, false, {800, 1066}},
      {"portrait, no upscale", {900, 1200}, 800, true, true, {599, 800}},
      {"portrait small enough", {600, 700}, 800, true, true, {600, 700}},
      {"square is not portrait", {1000, 1000}, 800, true, true, {800, 800}},
      {"small, no upscale", {640, 480}, 800, true, false, {640, 480}},
      {"small, enlarged", {640, 480}, 800, false, false, {800, 600}},
      {"small portrait, enlarged", {480, 640}, 800, false, true, {600, 800}},
      {"exactly the fixed width", {800, 533}, 800, true, false, {800, 533}},
      {"fixed width 0 leaves the size", {3264, 2448}, 0, false, false, {3264, 2448}},
      {"negative fixed width leaves the size", {3264, 2448}, -800, true, true, {3264, 2448}},
      {"side beyond int is capped", {1, 3}, 2'000'000'000, false, false, {2'000'000'000, INT_MAX}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureSize size = TargetSize(c.picture, c.fixedWidth, c.noUpscale, c.portraitByHeight);
    EXPECT_EQ(size.Width, c.expected.Width);
    EXPECT_EQ(size.Height, c.expected.Height);
  }
}

// Each flag switches on its own filter, and the filters run in the fixed order whatever the
// flag values: sharpen on the large picture, then blur, invert and emboss on the small one.
TEST(AdjustPictureTest, FlagsSelectFiltersInTheirOrder) {
  using Step = std::function<void(TPixelBuffer & large, TPixelBuffer & small)>;
  // Levels 3 and 2 in these steps must match the sharpen and blur levels passed to AdjustPicture
  // below.
  const Step sharpen = [](TPixelBuffer& large, TPixelBuffer&) { Sharpen(large, 3); };
  const Step resize = [](TPixelBuffer& large, TPixelBuffer& small) { large.SmoothResize(small); };
  const Step blur = [](TPixelBuffer&, TPixelBuffer& small) { GaussianBlur(small, 2); };
  const Step invert = [](TPixelBuffer&, TPixelBuffer& small) { Invert(small); };
  const Step emboss = [](TPixelBuffer&, TPixelBuffer& small) { Emboss(small); };
  struct Case {
    const char* name;
    unsigned flags;
    std::vector<Step> steps;
  };
  // The steps stand in the order they must run, not the order in which the flags are named: emboss
  // with invert expects the invert first.
  const Case cases[] = {
      {"none", 0, {resize}},
      {"sharpen", AdjustSharpen, {sharpen, resize}},
      {"blur", AdjustBlur, {resize, blur}},
      {"emboss", AdjustEmboss, {resize, emboss}},
      {"invert", AdjustInvert, {resize, invert}},
      {"emboss sees the inverted picture", AdjustEmboss | AdjustInvert, {resize, invert, emboss}},
      {"all four", 15, {sharpen, resize, blur, invert, emboss}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPixelBuffer expectedLarge = NoisePicture(41, 29);
    TPixelBuffer expected(17, 12);
    // The steps change the two pictures in place, and the resize is the only link between them, so
    // a sharpen reaches the small picture only if it runs before it.
    for (const Step& step : c.steps) step(expectedLarge, expected);

    TPixelBuffer picture = NoisePicture(41, 29);
    RecordingSink messages;
    const std::optional<TPixelBuffer> adjusted =
        AdjustPicture(picture, 17, 12, c.flags, 3, 2, messages);
    ASSERT_TRUE(adjusted.has_value());
    EXPECT_EQ(adjusted->Width, 17);
    EXPECT_EQ(adjusted->Height, 12);
    EXPECT_EQ(Memory(*adjusted), Memory(expected));
    // The sharpen works on the caller's picture itself, not on a copy of it.
    EXPECT_EQ(Memory(picture), Memory(expectedLarge));
    EXPECT_TRUE(messages.Messages.empty());
  }
}

TEST(AdjustPictureTest, LevelZeroFiltersOnlyResize) {
  TPixelBuffer picture = NoisePicture(30, 20);
  TPixelBuffer expected(12, 8);
  picture.SmoothResize(expected);
  RecordingSink messages;
  // Both flags are set, yet the expected picture is a plain resize: a level of 0 switches the
  // sharpen and the blur off.
  const std::optional<TPixelBuffer> adjusted =
      AdjustPicture(picture, 12, 8, AdjustSharpen | AdjustBlur, 0, 0, messages);
  ASSERT_TRUE(adjusted.has_value());
  EXPECT_EQ(Memory(*adjusted), Memory(expected));
}

TEST(AdjustPictureTest, FailureIsReportedAndGivesNoPicture) {
  struct Case {
    const char* name;
    int width, height;
  };
  // INT_MAX columns overflow the 32-bit row stride, so the buffer throws bad_alloc. Sizes of zero
  // or less make a valid empty buffer instead, so they have to be refused by a check of their own.
  const Case cases[] = {
      {"target too large to allocate", INT_MAX, 2},
      {"target without columns", 0, 5},
      {"target without rows", 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPixelBuffer picture = NoisePicture(9, 7);
    const std::vector<std::uint8_t> before = Memory(picture);
    RecordingSink messages;
    // The sharpen is on at level 2, so running it before the target is known to be good would show
    // in the comparison with the earlier bytes.
    EXPECT_FALSE(AdjustPicture(picture, c.width, c.height, 15, 2, 2, messages).has_value());
    EXPECT_EQ(messages.Messages, std::vector<std::string>{"Framara: Error occurred"});
    EXPECT_EQ(Memory(picture), before);  // failed before the sharpen touched it
  }
}

TEST(AdjustPictureRowsTest, GivesWhatAdjustPictureGives) {
  struct Case {
    const char* name;
    int width, height, newWidth, newHeight;
    unsigned flags;
  };
  const Case cases[] = {
      {"resize only", 41, 29, 17, 12, 0},
      {"blur, invert and emboss", 41, 29, 17, 12, AdjustBlur | AdjustInvert | AdjustEmboss},
      {"enlarged", 9, 6, 23, 15, AdjustEmboss},
      {"one row", 12, 1, 5, 3, AdjustBlur},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPixelBuffer picture = NoisePicture(c.width, c.height);
    RecordingSink messages;
    ASSERT_TRUE(CanAdjustRows({c.width, c.height}, c.flags));
    // AdjustPictureRows takes no sharpen level, so the whole-picture call gets 0 for it and the
    // same blur level of 2. Without a sharpen the picture stays unchanged and can feed the rows
    // below.
    const std::optional<TPixelBuffer> expected =
        AdjustPicture(picture, c.newWidth, c.newHeight, c.flags, 0, 2, messages);
    testing::PictureRows rows(picture);
    const std::optional<TPixelBuffer> adjusted = AdjustPictureRows(
        {c.width, c.height}, rows.Source(), c.newWidth, c.newHeight, c.flags, 2, messages);
    ASSERT_TRUE(adjusted.has_value() && expected.has_value());
    EXPECT_EQ(Memory(*adjusted), Memory(*expected));
    EXPECT_TRUE(messages.Messages.empty());
  }
}

TEST(AdjustPictureRowsTest, LeavesTheSharpenAndOneColumnToTheWholePicture) {
  // The limit is on columns, not rows: two columns and a single row are enough. A sharpen needs
  // the whole picture because it rewrites the large one before the resize.
  EXPECT_TRUE(CanAdjustRows({2, 1}, AdjustBlur | AdjustInvert | AdjustEmboss));
  EXPECT_FALSE(CanAdjustRows({640, 480}, AdjustSharpen));
  EXPECT_FALSE(CanAdjustRows({1, 480}, 0));
}

// Its own failures are reported as AdjustPicture reports them; an error of the reader (a
// decoding error) passes through unreported.
TEST(AdjustPictureRowsTest, ReportsItsOwnFailuresAndPassesTheReadersOn) {
  const TPixelBuffer picture = NoisePicture(9, 7);
  for (const int width : {INT_MAX, 0}) {
    SCOPED_TRACE(width);
    RecordingSink messages;
    testing::PictureRows rows(picture);
    EXPECT_FALSE(AdjustPictureRows({9, 7}, rows.Source(), width, 3, 0, 0, messages));
    EXPECT_EQ(messages.Messages, std::vector<std::string>{"Framara: Error occurred"});
    // No source row was read or skipped, so the target must be checked and allocated before the
    // reader is first called.
    EXPECT_EQ(rows.Next, 0);
  }
  RecordingSink messages;
  // The generic lambda fits both callbacks of the row source, so whichever is called first throws.
  // The 4 x 3 target is valid, which leaves the reader as the only cause of failure.
  const auto failing = [](auto) { throw UserError("JPEG error #42"); };
  EXPECT_THROW(AdjustPictureRows({9, 7}, {failing, failing}, 4, 3, 0, 0, messages), UserError);
  EXPECT_TRUE(messages.Messages.empty());
}

}  // namespace
}  // namespace framara
