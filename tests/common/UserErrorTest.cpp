#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

#include "common/UserError.h"

namespace framara {
namespace {

// The text a user reads is the kind's text with its arguments, then the system's reason
// where there is one; the kind, the arguments and the reason stay apart for the callers.
TEST(UserErrorTest, TheTextIsMadeFromTheKindTheArgumentsAndTheReason) {
  struct Case {
    const char* name;
    UserError error;
    Message kind;
    std::vector<std::string> arguments;
    std::string text;
  };
  const Case cases[] = {
      {"a file error with the system's reason",
       UserError(Message::CannotCreateFile, "out/x.jpg",
                 std::make_error_code(std::errc::no_space_on_device)),
       Message::CannotCreateFile,
       {"out/x.jpg"},
       "Cannot create file out/x.jpg: No space left on device"},
      {"no reason, no colon",
       UserError(Message::CannotOpenFile, "a.jpg"),
       Message::CannotOpenFile,
       {"a.jpg"},
       "Cannot open file a.jpg"},
      {"two arguments, in order",
       UserError(Message::ReplacesOtherSource, {"out/a.jpg", "b/a.jpg"}),
       Message::ReplacesOtherSource,
       {"out/a.jpg", "b/a.jpg"},
       "The output out/a.jpg would replace b/a.jpg, another source of this run"},
      {"a name holding %s",
       UserError(Message::CannotOpenFile, "100%s.jpg"),
       Message::CannotOpenFile,
       {"100%s.jpg"},
       "Cannot open file 100%s.jpg"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.error.Kind(), row.kind);
    EXPECT_EQ(row.error.Arguments(), row.arguments);
    EXPECT_EQ(row.error.what(), row.text);
    for (const std::string& argument : row.arguments) EXPECT_TRUE(row.error.Names(argument));
    EXPECT_FALSE(row.error.Names("out"));
  }
}

}  // namespace
}  // namespace framara
