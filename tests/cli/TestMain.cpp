#include <gtest/gtest.h>

#include <QGuiApplication>

// The frame command loads signatures and draws captions with Qt Gui, which needs an
// application object.
int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
