/*
 * Runs a table of byte strings through PrintableText: well-formed printable UTF-8 must come back
 * unchanged, while control characters and malformed bytes become \x and two lowercase hex digits,
 * byte by byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/PrintableText.h"

namespace framara::cli {
namespace {

TEST(PrintableTextTest, ControlCharactersAndBrokenBytesAreShownEscaped) {
  // Some literals are split after \x9b because a hex escape takes every hex digit that follows, so
  // the 2 of "2J" would join it.
  const struct {
    const char* name;
    std::string text;
    std::string printable;
  } cases[] = {
      {"plain ASCII", "photo-001.jpg", "photo-001.jpg"},
      {"Hangul", "숲 풍경.jpg", "숲 풍경.jpg"},
      {"a title change", "\x1b]2;TITLE\a.jpg", "\\x1b]2;TITLE\\x07.jpg"},
      {"a screen clear", "\x1b[2J", "\\x1b[2J"},
      {"a line break and a tab", "a\nb\tc", "a\\x0ab\\x09c"},
      {"DEL", "a\x7f", "a\\x7f"},
      {"an 8-bit control sequence introducer",
       "a\x9b"
       "2J",
       "a\\x9b2J"},
      {"a C1 control encoded in UTF-8",
       "a\xc2\x9b"
       "2J",
       "a\\xc2\\x9b2J"},
      {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"a cut sequence at the end", "\xed\x95", "\\xed\\x95"},
      {"a four-byte character", "\xf0\x9f\x93\xb7", "\xf0\x9f\x93\xb7"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PrintableText(row.text), row.printable);
  }
}

}  // namespace
}  // namespace framara::cli
