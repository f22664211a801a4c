/*
 * Checks the one-line progress text built from a count, elapsed seconds, a picture name and a
 * column limit, with each table row compared as a whole string.
 */
#include <gtest/gtest.h>

#include "cli/ProgressLine.h"

namespace framara::cli {
namespace {

TEST(ProgressLineTest, CountShareRateTimeLeftAndNameWithinTheWidth) {
  struct Case {
    const char* name;
    int done;
    int total;
    double seconds;
    const char* picture;
    int columns;
    const char* line;
  };
  // 12 pictures in 4 s make 3.0 a second, so the other 188 need 62.7 s, shown as 1:03. With 20
  // columns, 19 are usable: the ten-column prefix and four double-width characters take 18, and a
  // fifth would not fit.
  const Case cases[] = {
      {"nothing done: no rate yet", 0, 3, 0.5, "a.jpg", 80, "[0/3] 0%: a.jpg"},
      {"rate and time left", 12, 200, 4.0, "IMG_0012.jpg", 80,
       "[12/200] 6%, 3.0 pictures/s, 1:03 left: IMG_0012.jpg"},
      {"hours", 1, 10000, 2.0, "x.jpg", 80, "[1/10000] 0%, 0.5 pictures/s, 5:33:18 left: x.jpg"},
      {"all done", 3, 3, 1.5, "c.jpg", 80, "[3/3] 100%, 2.0 pictures/s, 0:00 left: c.jpg"},
      {"control characters escaped", 0, 1, 0, "a\x1b[2J.jpg", 80, "[0/1] 0%: a\\x1b[2J.jpg"},
      {"cut before the last column", 0, 3, 0, "abcdef.jpg", 14, "[0/3] 0%: abc"},
      {"a wide character is never cut in two", 0, 3, 0, "가나다라마바사.jpg", 20,
       "[0/3] 0%: 가나다라"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(ProgressLineText(test.done, test.total, test.seconds, test.picture, test.columns),
              test.line);
  }
}

}  // namespace
}  // namespace framara::cli
