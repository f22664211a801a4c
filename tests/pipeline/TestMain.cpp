#include <gtest/gtest.h>

#include <QGuiApplication>

// The caption measures and draws text with Qt Gui, which needs an application object.
int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
