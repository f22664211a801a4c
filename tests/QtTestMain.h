#pragma once

#include <gtest/gtest.h>

// Runs the tests of a layer that needs a Qt application object of type `Application`. The
// test registration selects the offscreen platform, so nothing appears on a screen; listing
// the tests (as the build does to register them, without that platform) needs no application.
template <class Application>
int RunQtTests(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  Application application(argc, argv);
  return RUN_ALL_TESTS();
}
