#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/IntegerText.h"
#include "common/UserError.h"

namespace framara {
namespace {

TEST(ParseInteger, AcceptsTheControlForms) {
  struct Row {
    const char* name;
    const char* text;
    std::optional<int> expected;
  };
  // Hex digits form a 32-bit pattern, so $FFFFFFFF is -1 while $100000000 needs a 33rd bit and is
  // refused. The smallest int is spelled -2147483647 - 1 because 2147483648 is not an int literal.
  const Row rows[] = {
      {"decimal", "640", 640},
      {"negative", "-5", -5},
      {"plus sign", "+7", 7},
      {"leading blanks", "  12", 12},
      {"dollar hex", "$280", 640},
      {"0x hex", "0x280", 640},
      {"0X hex negative", "-0X10", -16},
      {"hex spelling of -1", "$FFFFFFFF", -1},
      {"largest", "2147483647", 2147483647},
      {"smallest", "-2147483648", -2147483647 - 1},
      {"empty", "", std::nullopt},
      {"blank", "  ", std::nullopt},
      {"sign only", "-", std::nullopt},
      {"letters", "abc", std::nullopt},
      {"trailing text", "12px", std::nullopt},
      {"trailing blank", "12 ", std::nullopt},
      {"too large", "2147483648", std::nullopt},
      {"hex too large", "$100000000", std::nullopt},
      {"bare 0x", "0x", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ParseInteger(row.text), row.expected);
  }
}

TEST(ParseInteger, NonNumberRaisesTheInvalidIntegerText) {
  try {
    // The call must throw, and FAIL catches the case in which it returns.
    IntegerOrThrow("1a");
    FAIL() << "no error raised";
  } catch (const UserError& error) {
    EXPECT_STREQ(error.what(), "'1a' is not a valid integer value");
  }
}

TEST(FormatMessage, FillsTheArgument) {
  EXPECT_EQ(FormatMessage(Message::CannotOpenFile, "/a b.jpg"), "Cannot open file /a b.jpg");
  EXPECT_EQ(FormatMessage(Message::UnableToCreateDirectory), "Unable to create directory");
}

// Each argument takes the next "%s" of the text; a "%s" in a file name is no place for one.
TEST(FormatMessage, FillsSeveralArgumentsInOrder) {
  EXPECT_EQ(FormatMessage(Message::OutputWrittenInRun, {"/out/%s.jpg", "/b/%s.jpg", "/a/%s.jpg"}),
            "The output /out/%s.jpg of /b/%s.jpg was already written from /a/%s.jpg in this run");
  EXPECT_EQ(FormatMessage(Message::CannotOpenFile, "%s"), "Cannot open file %s");
}

}  // namespace
}  // namespace framara
