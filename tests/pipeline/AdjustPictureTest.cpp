/*
 * Checks how a picture is brought to its final size and filtered: which size a resize rule gives,
 * how far a JPEG may be decoded at reduced scale, and what the two adjusting paths produce.
 * Expected pictures are made by calling the filters directly on the same noise, then compared with
 * AdjustPicture byte by byte. The path that reads rows is in turn compared with AdjustPicture, so
 * an error shared by both shows up only in the first comparison. Both paths report their failures
 * to a message sink, which the tests record and inspect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/UserError.h"
#include "imaging/PixelFilters.h"
#include "imaging/Resample.h"
#include "pipeline/AdjustPicture.h"
#include "support/Pictures.h"

namespace framara {
namespace {

using testing::Memory;

// Keeps the messages in the order they arrive, so a test can compare the exact text or require
// that nothing was reported.
class RecordingSink : public MessageSink {
 public:
  void ShowMessage(const std::string& text, const std::string& caption) override {
    // The caption goes in front, so the expected strings below begin with it.
    Messages.push_back(caption + ": " + text);
  }
  std::vector<std::string> Messages;
};

// The generator is seeded from the size alone, so two calls with the same size give identical
// pictures. The tests depend on this when they build an expected picture beside the adjusted one:
// 41 x 29 gives the seed 41 * 7919 + 29 = 324708 both times.
TPixelBuffer NoisePicture(int width, int height) {
  TPixelBuffer picture(width, height);
  std::mt19937 random(static_cast<unsigned>(width * 7919 + height));
  for (int y = 0; y < height; ++y) {
    // Writes the 3 * width pixel bytes and leaves any padding as the constructor made it. The cast
    // keeps the low 8 bits of each 32-bit random number.
    for (int i = 0; i < 3 * width; ++i) picture.Rows[y][i] = static_cast<std::uint8_t>(random());
  }
  return picture;
}

// The steps of the bilinear filter, whose bytes the first versions pinned.
AdjustSteps Bilinear(unsigned flags = 0, int sharpLevel = 0, int blurLevel = 0) {
  // The filter has to be named, because a default AdjustSteps does not behave as bilinear: below,
  // {} allows a reduced decode and rows of one column, and Bilinear() allows neither.
  return {.Flags = flags,
          .SharpLevel = sharpLevel,
          .BlurLevel = blurLevel,
          .Filter = ResizeFilter::Bilinear};
}

// The bilinear filter truncates the computed side, as the first versions did; the Lanczos
// filter rounds it to the nearest pixel, as other tools do. The rules are the same.
TEST(TargetSizeTest, SizesOfTheResizeRule) {
  constexpr ResizeFilter B = ResizeFilter::Bilinear;
  constexpr ResizeFilter L = ResizeFilter::Lanczos;
  struct Case {
    const char* name;
    ResizeFilter filter;
    PictureSize picture;
    // Zero or a negative value means no resizing, even with the other options set.
    int fixedWidth;
    // With portraitByHeight the fixed width is applied to the height of a picture taller than it
    // is wide; a square does not count as one. With noUpscale a picture whose governing side is
    // already within the fixed width keeps its size, as 600 x 700 does for 800.
    bool noUpscale, portraitByHeight;
    PictureSize expected;
  };
  // The other side is scaled in proportion. For 3264 x 2448 at 800 it is exactly 600, but the
  // bilinear rule expects 599, because the computed value lands just below 600 and is truncated. A
  // side never falls below 1: 4000 x 3 at 640 gives 0.48 rows and still keeps one. At the top it
  // stops at INT_MAX, since 3 * 2'000'000'000 does not fit an int.
  const Case cases[] = {
      {"exact 600 truncates to 599", B, {3264, 2448}, 800, false, false, {800, 599}},
      {"1024 wide", B, {3264, 2448}, 1024, true, false, {1024, 767}},
      {"640 wide", B, {3264, 2448}, 640, true, false, {640, 479}},
      {"2592 x 1944", B, {2592, 1944}, 800, true, false, {800, 599}},
      {"2272 x 1704", B, {2272, 1704}, 800, true, false, {800, 599}},
      {"1600 x 1200", B, {1600, 1200}, 800, true, false, {800, 600}},
      {"2048 x 1536", B, {2048, 1536}, 800, true, false, {800, 600}},
      {"4000 x 3000", B, {4000, 3000}, 800, true, false, {800, 600}},
      {"portrait by height", B, {2448, 3264}, 800, false, true, {599, 800}},
      {"portrait by width", B, {2448, 3264}, 800, false, false, {800, 1066}},
      {"portrait, no upscale", B, {900, 1200}, 800, true, true, {599, 800}},
      {"portrait small enough", B, {600, 700}, 800, true, true, {600, 700}},
      {"square is not portrait", B, {1000, 1000}, 800, true, true, {800, 800}},
      {"small, no upscale", B, {640, 480}, 800, true, false, {640, 480}},
      {"small, enlarged", B, {640, 480}, 800, false, false, {800, 600}},
      {"small portrait, enlarged", B, {480, 640}, 800, false, true, {600, 800}},
      {"exactly the fixed width", B, {800, 533}, 800, true, false, {800, 533}},
      {"fixed width 0 leaves the size", B, {3264, 2448}, 0, false, false, {3264, 2448}},
      {"negative fixed width leaves the size", B, {3264, 2448}, -800, true, true, {3264, 2448}},
      {"side beyond int is capped",
       B,
       {1, 3},
       2'000'000'000,
       false,
       false,
       {2'000'000'000, INT_MAX}},
      {"4000 x 3000 exactly", L, {4000, 3000}, 640, true, true, {640, 480}},
      {"6000 x 4000 rounds up", L, {6000, 4000}, 640, true, true, {640, 427}},
      {"3264 x 2448 exactly", L, {3264, 2448}, 800, true, true, {800, 600}},
      {"rounds down", L, {3000, 2001}, 640, true, true, {640, 427}},
      {"a half rounds up", L, {4, 1}, 2, true, true, {2, 1}},
      {"portrait by height, rounded", L, {4000, 6000}, 640, true, true, {427, 640}},
      {"portrait by width, rounded", L, {4000, 6000}, 640, true, false, {640, 960}},
      {"portrait, no upscale, rounded", L, {400, 600}, 640, true, true, {400, 600}},
      {"enlarged, rounded", L, {600, 401}, 800, false, false, {800, 535}},
      {"a thin strip keeps one row", L, {4000, 3}, 640, true, true, {640, 1}},
      {"a thin strip keeps one row, bilinear", B, {4000, 3}, 640, true, true, {640, 1}},
      {"fixed width 1", L, {4000, 3000}, 1, true, true, {1, 1}},
      {"fixed width 1, bilinear", B, {4000, 3000}, 1, true, true, {1, 1}},
      {"fixed width 2, bilinear", B, {4000, 3000}, 2, true, true, {2, 1}},
      {"fixed height 2, bilinear", B, {1000, 3000}, 2, true, true, {1, 2}},
      {"fixed width 2, wide", L, {6000, 1000}, 2, true, true, {2, 1}},
      {"rounded side beyond int is capped",
       L,
       {1, 3},
       2'000'000'000,
       false,
       false,
       {2'000'000'000, INT_MAX}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TargetSize(c.picture, c.fixedWidth, c.noUpscale, c.portraitByHeight, c.filter),
              c.expected);
  }
}

// The smallest scale that keeps twice the target both ways, only for a Lanczos reduction to
// half or less without the sharpen before it.
TEST(ReducedDecodeTest, ScaleKeepsTwiceTheTarget) {
  struct Case {
    const char* name;
    PictureSize picture, target;
    AdjustSteps steps;
    // The scale of the decode in eighths of each side; 8 decodes the picture whole.
    int eighths;
  };
  // For 6000 x 4000 to 640 x 427, one eighth is 750 columns, less than the 1280 needed, while two
  // eighths give 1500 x 1000, enough for 1280 x 854. Both sides must pass: 8000 x 1000 to 640 x
  // 200 would need only 2 for its width, but 400 rows need 4.
  const Case cases[] = {
      {"24 MP to 640", {6000, 4000}, {640, 427}, {}, 2},
      {"24 MP to 1600", {6000, 4000}, {1600, 1067}, {}, 5},
      {"tiny target", {6000, 4000}, {40, 27}, {}, 1},
      {"the scaled side rounds up", {6001, 4001}, {375, 250}, {}, 1},
      {"just half", {1280, 960}, {640, 480}, {}, 8},
      {"less than half", {1200, 900}, {640, 480}, {}, 8},
      {"portrait", {4000, 6000}, {427, 640}, {}, 2},
      {"height decides", {8000, 1000}, {640, 200}, {}, 4},
      {"enlarged", {640, 480}, {1280, 960}, {}, 8},
      {"bilinear decodes whole", {6000, 4000}, {640, 427}, Bilinear(), 8},
      {"sharpen before decodes whole", {6000, 4000}, {640, 427}, {.Flags = AdjustSharpen}, 8},
      {"the filters after allow it",
       {6000, 4000},
       {640, 427},
       {.Flags = AdjustBlur | AdjustEmboss, .SharpenAfter = 40},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReducedDecodeEighths(c.picture, c.target, c.steps), c.eighths);
  }
}

// Each flag switches on its own filter, and the filters run in the fixed order whatever the
// flag values: sharpen on the large picture, then blur, invert and emboss on the small one.
TEST(AdjustPictureTest, FlagsSelectFiltersInTheirOrder) {
  using Step = std::function<void(TPixelBuffer & large, TPixelBuffer & small)>;
  // The levels written into these steps must equal those passed to AdjustPicture below, 3 for the
  // sharpen and 2 for the blur, or the expected picture is made with other settings.
  const Step sharpen = [](TPixelBuffer& large, TPixelBuffer&) { Sharpen(large, 3); };
  const Step resize = [](TPixelBuffer& large, TPixelBuffer& small) { large.SmoothResize(small); };
  const Step blur = [](TPixelBuffer&, TPixelBuffer& small) { GaussianBlur(small, 2); };
  const Step invert = [](TPixelBuffer&, TPixelBuffer& small) { Invert(small); };
  const Step emboss = [](TPixelBuffer&, TPixelBuffer& small) { Emboss(small); };
  // The 70 must match the sharpenAfter of the cases that list this step.
  const Step unsharp = [](TPixelBuffer&, TPixelBuffer& small) { UnsharpMask(small, 70); };
  const Step lanczos = [](TPixelBuffer& large, TPixelBuffer& small) {
    LanczosResize(large, small);
  };
  struct Case {
    const char* name;
    unsigned flags;
    // The calls that make the expected picture, in order. Each list needs a resize, since nothing
    // else carries pixels from the large picture to the small one.
    std::vector<Step> steps;
    // At 0 no unsharp mask is expected.
    int sharpenAfter = 0;
    ResizeFilter filter = ResizeFilter::Bilinear;
  };
  // The value 15 sets all four flags. The order shows in results such as invert and emboss, where
  // emboss must work on bytes that are already inverted.
  const Case cases[] = {
      {"none", 0, {resize}},
      {"sharpen", AdjustSharpen, {sharpen, resize}},
      {"blur", AdjustBlur, {resize, blur}},
      {"emboss", AdjustEmboss, {resize, emboss}},
      {"invert", AdjustInvert, {resize, invert}},
      {"emboss sees the inverted picture", AdjustEmboss | AdjustInvert, {resize, invert, emboss}},
      {"all four", 15, {sharpen, resize, blur, invert, emboss}},
      {"sharpen after the resize comes first after it", AdjustBlur, {resize, unsharp, blur}, 70},
      {"lanczos", 0, {lanczos}, 0, ResizeFilter::Lanczos},
      {"lanczos with all",
       15,
       {sharpen, lanczos, unsharp, blur, invert, emboss},
       70,
       ResizeFilter::Lanczos},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPixelBuffer expectedLarge = NoisePicture(41, 29);
    TPixelBuffer expected(17, 12);
    for (const Step& step : c.steps) step(expectedLarge, expected);

    // A second picture with the same noise, needed because the sharpen changes its input and
    // expectedLarge has already been through the steps.
    TPixelBuffer picture = NoisePicture(41, 29);
    RecordingSink messages;
    const std::optional<TPixelBuffer> adjusted = AdjustPicture(picture, {17, 12},
                                                               {.Flags = c.flags,
                                                                .SharpLevel = 3,
                                                                .BlurLevel = 2,
                                                                .Filter = c.filter,
                                                                .SharpenAfter = c.sharpenAfter},
                                                               "a.jpg", messages);
    // The checks after this dereference the result, so the test has to stop here without one.
    ASSERT_TRUE(adjusted.has_value());
    EXPECT_EQ(adjusted->Width, 17);
    EXPECT_EQ(adjusted->Height, 12);
    EXPECT_EQ(Memory(*adjusted), Memory(expected));
    // The sharpen works on the caller's picture itself, not on a copy of it.
    EXPECT_EQ(Memory(picture), Memory(expectedLarge));
    EXPECT_TRUE(messages.Messages.empty());
  }
}

// The flags for sharpen and blur are set but both levels stay 0, so the result must equal a bare
// resize.
TEST(AdjustPictureTest, LevelZeroFiltersOnlyResize) {
  TPixelBuffer picture = NoisePicture(30, 20);
  TPixelBuffer expected(12, 8);
  // Made before AdjustPicture runs, as that call may sharpen the picture in place.
  picture.SmoothResize(expected);
  RecordingSink messages;
  const std::optional<TPixelBuffer> adjusted =
      AdjustPicture(picture, {12, 8}, Bilinear(AdjustSharpen | AdjustBlur), "a.jpg", messages);
  ASSERT_TRUE(adjusted.has_value());
  EXPECT_EQ(Memory(*adjusted), Memory(expected));
}

TEST(AdjustPictureTest, FailureIsReportedAndGivesNoPicture) {
  struct Case {
    const char* name;
    int width, height;
    const char* message;
  };
  // The first target has 2147483647 * 2 = 4294967294 pixels, over the limit and also too many for
  // an int, so it covers a count that would overflow in a narrow type. The others have a zero or
  // negative side and get the message for a size without pixels.
  const Case cases[] = {
      {"target beyond the picture limit", INT_MAX, 2,
       "Framara: a.jpg: the picture cannot be resized to 2147483647 x 2, more than the 268435456 "
       "pixels a picture may have; it is framed at its own size"},
      {"target without columns", 0, 5,
       "Framara: a.jpg: the picture could not be resized (the size has no pixels); it is framed "
       "at its own size"},
      {"target without rows", 5, -1,
       "Framara: a.jpg: the picture could not be resized (the size has no pixels); it is framed "
       "at its own size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPixelBuffer picture = NoisePicture(9, 7);
    const std::vector<std::uint8_t> before = Memory(picture);
    RecordingSink messages;
    // All flags are on with levels of 2, so a sharpen run ahead of the size check would change the
    // picture and fail the memory comparison.
    EXPECT_FALSE(AdjustPicture(picture, {c.width, c.height}, Bilinear(15, 2, 2), "a.jpg", messages)
                     .has_value());
    EXPECT_EQ(messages.Messages, std::vector<std::string>{c.message});
    EXPECT_EQ(Memory(picture), before);  // failed before the sharpen touched it
  }
}

TEST(AdjustPictureRowsTest, GivesWhatAdjustPictureGives) {
  struct Case {
    const char* name;
    int width, height, newWidth, newHeight;
    unsigned flags;
  };
  // No case sets the sharpen flag or has a single column, because the row path refuses the first,
  // and the second under the bilinear filter.
  const Case cases[] = {
      {"resize only", 41, 29, 17, 12, 0},
      {"blur, invert and emboss", 41, 29, 17, 12, AdjustBlur | AdjustInvert | AdjustEmboss},
      {"enlarged", 9, 6, 23, 15, AdjustEmboss},
      {"one row", 12, 1, 5, 3, AdjustBlur},
  };
  for (const auto& [filter, name] : {std::pair{ResizeFilter::Bilinear, "bilinear"},
                                     std::pair{ResizeFilter::Lanczos, "lanczos"}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << name << ", " << c.name);
      TPixelBuffer picture = NoisePicture(c.width, c.height);
      RecordingSink messages;
      // SharpenAfter is on in every case, so the unsharp mask is covered too; BlurLevel matters
      // only where the blur flag is set.
      const AdjustSteps steps = {
          .Flags = c.flags, .BlurLevel = 2, .Filter = filter, .SharpenAfter = 30};
      ASSERT_TRUE(CanAdjustRows({c.width, c.height}, steps));
      // Both calls can use the same picture because, without the sharpen flag, AdjustPicture
      // leaves its input unchanged.
      const std::optional<TPixelBuffer> expected =
          AdjustPicture(picture, {c.newWidth, c.newHeight}, steps, "a.jpg", messages);
      testing::PictureRows rows(picture);
      // This path gets the size and a source of rows instead of the picture itself.
      const std::optional<TPixelBuffer> adjusted = AdjustPictureRows(
          {c.width, c.height}, rows.Source(), {c.newWidth, c.newHeight}, steps, "a.jpg", messages);
      ASSERT_TRUE(adjusted.has_value() && expected.has_value());
      EXPECT_EQ(Memory(*adjusted), Memory(*expected));
      EXPECT_TRUE(messages.Messages.empty());
    }
  }
}

TEST(AdjustPictureRowsTest, LeavesTheSharpenAndOneColumnToTheWholePicture) {
  // Two columns are the narrowest the bilinear row path takes; the filters after the resize do not
  // rule it out.
  EXPECT_TRUE(CanAdjustRows({2, 1}, Bilinear(AdjustBlur | AdjustInvert | AdjustEmboss)));
  EXPECT_FALSE(CanAdjustRows({640, 480}, Bilinear(AdjustSharpen)));
  EXPECT_FALSE(CanAdjustRows({640, 480}, {.Flags = AdjustSharpen}));
  EXPECT_FALSE(CanAdjustRows({1, 480}, Bilinear()));
  // The default filter has no such limit on columns.
  EXPECT_TRUE(CanAdjustRows({1, 480}, {}));
}

// Its own failures are reported as AdjustPicture reports them; an error of the reader (a
// decoding error) passes through unreported.
TEST(AdjustPictureRowsTest, ReportsItsOwnFailuresAndPassesTheReadersOn) {
  const TPixelBuffer picture = NoisePicture(9, 7);
  // One width exceeds the pixel limit and the other leaves no pixels, which are the two kinds of
  // failure the call reports itself.
  for (const int width : {INT_MAX, 0}) {
    SCOPED_TRACE(width);
    RecordingSink messages;
    testing::PictureRows rows(picture);
    EXPECT_FALSE(AdjustPictureRows({9, 7}, rows.Source(), {width, 3}, {}, "a.jpg", messages));
    ASSERT_EQ(messages.Messages.size(), 1u);
    // The prefix stops at the letter c because one message goes on with "cannot" and the other
    // with "could not".
    EXPECT_TRUE(messages.Messages[0].starts_with("Framara: a.jpg: the picture c"));
    // The size is refused before a row is read.
    EXPECT_EQ(rows.Next, 0);
  }
  RecordingSink messages;
  // Throws the program's own error type, so the call must not mistake it for a resize failure and
  // report it. The auto parameter lets one lambda stand for both functions of the source.
  const auto failing = [](auto) { throw UserError(Message::OtherError, "JPEG error #42"); };
  // The 4 x 3 target is valid, so the call gets as far as using the source.
  EXPECT_THROW(AdjustPictureRows({9, 7}, {failing, failing}, {4, 3}, {}, "a.jpg", messages),
               UserError);
  EXPECT_TRUE(messages.Messages.empty());
}

}  // namespace
}  // namespace framara
