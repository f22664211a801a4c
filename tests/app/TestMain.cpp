#include <gtest/gtest.h>

#include <QApplication>

// The windows need an application object; the test registration selects the offscreen
// platform, so nothing appears on a screen. Listing the tests (as the build does to register
// them, without that platform) makes no window and needs no application.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
