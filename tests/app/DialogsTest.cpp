/*
 * Pins down how error text is punctuated and how RunReaction turns exceptions thrown by a reaction
 * into recorded error displays, using scripted dialogs in place of real ones.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "ScriptedDialogs.h"
#include "app/Dialogs.h"
#include "common/UserError.h"

namespace framara::app {
namespace {

TEST(DialogsTest, ErrorTextGetsAFullStopWhenItsLastCharacterSortsAfterIt) {
  struct Case {
    const char* name;
    QString text;
    QString shown;
  };
  // The full stop is 0x2E: '/' (0x2F) comes just after it and gains one, while ')' (0x29) and '!'
  // (0x21) come before it and do not.
  const Case cases[] = {
      {"letter", "Cannot open file /a.jpg", "Cannot open file /a.jpg."},
      {"full stop already", "Cannot create directory.", "Cannot create directory."},
      {"digit", "JPEG error #42", "JPEG error #42."},
      {"Korean", "오류", "오류."},
      {"closing bracket sorts before", "(x)", "(x)"},
      {"exclamation sorts before", "Stop!", "Stop!"},
      {"slash sorts after", "/tmp/", "/tmp/."},
      {"empty", "", ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DefaultErrorText(row.text), row.shown);
  }
}

TEST(DialogsTest, ReactionErrorsGoToTheErrorDisplayAndEarlierEffectsStay) {
  testing::ScriptedDialogs dialogs;
  int effects = 0;
  RunReaction(dialogs, [&] {
    ++effects;
    throw UserError(Message::UnableToWrite, "/ro/framara.ini");
  });
  // This exception must end inside RunReaction too, or the test would stop before the next
  // reaction runs.
  RunReaction(dialogs, [] { throw std::bad_alloc(); });
  RunReaction(dialogs, [&] { ++effects; });

  // One increment comes from before the first throw, one from the last reaction.
  EXPECT_EQ(effects, 2);
  // Asserted, not expected, because indexing a shorter list below would be out of range.
  ASSERT_EQ(dialogs.Errors.size(), 2u);
  EXPECT_EQ(dialogs.Errors[0].Text, "Unable to write to /ro/framara.ini.");
  EXPECT_EQ(dialogs.Errors[0].Caption, "Framara");
  EXPECT_EQ(dialogs.Errors[1].Text, "Out of memory.");
}

}  // namespace
}  // namespace framara::app
