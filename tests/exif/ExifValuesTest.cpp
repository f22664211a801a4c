// The value routines that the listings share.
#include <gtest/gtest.h>

#include "exif/ExifValues.h"

namespace framara {
namespace {

// The whole text must be one fraction. Blanks before a number and a sign are accepted, but a
// trailing blank, a second fraction, a zero divisor or a number beyond 32 bits gives 0.0, the same
// result as a true zero.
TEST(ExifValuesTest, CvtIrrational) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"1/4", 0.25}, {" -3/ 2", -1.5}, {"+5/1", 5.0}, {"5/0", 0.0},          {"5", 0.0},
      {"x/2", 0.0},  {"1/2 ", 0.0},    {"", 0.0},     {"3000000000/1", 0.0}, {"1/2, 3/4", 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(CvtIrrational(c.text), c.value);
  }
}

TEST(ExifValuesTest, TimeAndPosition) {
  EXPECT_EQ(CvtTime("14/1, 5/1, 3/1"), "14:5:3");
  EXPECT_EQ(CvtTime("14/1"), "0:0:14");  // no separator: the whole text is the last piece
  // With zero seconds, the fraction of the minutes supplies them: 305/10 is 30.5 minutes, and 0.5
  // * 60 = 30.
  EXPECT_EQ(GpsPosn("37/1, 305/10, 0/1"), "37 Degrees 30 Minutes 30 Seconds");
  EXPECT_EQ(GpsPosn("37/1, 30/1, 12/1"), "37 Degrees 30 Minutes 12 Seconds");
}

TEST(ExifValuesTest, DescribeAndPrintable) {
  EXPECT_EQ(DescribeValue("0:Off,1:On", " 1 "), "On");
  // The key must match as a whole: "1" must not pick "10:Flash".
  EXPECT_EQ(DescribeValue("10:Flash,1:Daylight", "1"), "Daylight");
  EXPECT_EQ(DescribeValue("0:Off,1:On", "2"), "");
  // Only the bytes below 0x20 become dots here.
  EXPECT_EQ(MakePrintable(std::string("a\x01\x1F\x7F\xB0", 5)), "a..\x7F\xB0");
  EXPECT_EQ(MakePrintable(std::string(80, 'x')), std::string(50, 'x'));
}

TEST(ExifValuesTest, NumbersInTheGivenOrder) {
  EXPECT_EQ(FoldBytes("\x01\x02", true), 0x0102);
  EXPECT_EQ(FoldBytes("\xFF\xFF\xFF\xFF", true), -1);
  EXPECT_DOUBLE_EQ(ValueToNumber(std::string("\0\0\0\x03\0\0\0\x04", 8), 5, true), 0.75);
  EXPECT_DOUBLE_EQ(ValueToNumber(std::string("\x40\x20\0\0", 4), 11, true), 2.5);
  // Unlike CvtIrrational, a zero divisor throws here.
  EXPECT_THROW(ValueToNumber(std::string("\0\0\0\x03\0\0\0\0", 8), 10, true), ExifDataError);
  EXPECT_THROW(RenderValue("ab", 0, "", true), ExifDataError);
  EXPECT_EQ(FoldBytes("\x01\x02", false), 0x0201);
  // Two 16-bit values, 3 and 5, are read and the odd last byte is ignored. 5 has no description,
  // hence the two blanks before "(5)".
  EXPECT_EQ(RenderValue(std::string("\x03\0\x05\0\x07", 5), 3, "3:Three", false),
            "Three (3),  (5)");
}

}  // namespace
}  // namespace framara
