/*
 * Checks that text bytes become valid UTF-8: well-formed sequences pass unchanged, and each byte
 * outside one becomes the code point of the same number.
 */
#include <gtest/gtest.h>

#include <string>

#include "exif/TextBytes.h"

namespace framara {
namespace {

TEST(TextBytesTest, KeepsUtf8AndShowsEveryOtherByteAsItsOwnCodePoint) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string text;
  };
  // A lone B0 becomes U+00B0, written C2 B0. A broken sequence is converted byte by byte, so EC 82
  // gives two characters, C3 AC and C2 82.
  const Row rows[] = {
      {"plain text", "E950", "E950"},
      {"zero byte kept", std::string("A\0B", 3), std::string("A\0B", 3)},
      {"valid two-byte sequence", "M\xC2\xB0", "M\xC2\xB0"},
      {"valid Korean text", "\xEC\x82\xAC\xEC\xA7\x84", "\xEC\x82\xAC\xEC\xA7\x84"},
      {"lone 8-bit byte", "M\xB0", "M\xC2\xB0"},
      {"top byte", "\xFF", "\xC3\xBF"},
      {"overlong form", "\xC0\x80", "\xC3\x80\xC2\x80"},
      {"sequence cut short", "\xEC\x82", "\xC3\xAC\xC2\x82"},
      {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TextBytesAsUtf8(row.bytes), row.text);
  }
}

}  // namespace
}  // namespace framara
