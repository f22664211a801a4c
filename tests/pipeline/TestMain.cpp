#include <gtest/gtest.h>

#include <QGuiApplication>

// Signatures are loaded and captions drawn with Qt Gui, which needs an
// application object; the test registration selects the offscreen platform. Listing the
// tests (as the build does to register them, without that platform) needs no application.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  QGuiApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
