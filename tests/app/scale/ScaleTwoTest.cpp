// The main window at twice the scale on a 1600 x 1000 screen. The scale is fixed before the
// application object exists, so these tests have an executable of their own: its main sets the
// scale and the offscreen screen's size, written to a screen file, before it makes the
// application.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>

#include "ScriptedDialogs.h"
#include "app/MainWindow.h"
#include "app/WindowParts.h"

namespace framara::app {
namespace {

// 1600 x 1000 pixels, at scale 2: 800 x 500 for the window, less than its own 583 x 586.
TEST(ScaleTwoTest, TheMainWindowFitsTheScreenWithEveryButtonReachable) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(800, 500));
  QTemporaryDir folder;
  testing::ScriptedDialogs dialogs;
  MainWindow window(dialogs, folder.filePath("framara.ini").toStdString());
  window.show();
  const QRect available = AvailableScreenArea(window);
  EXPECT_TRUE(available.contains(window.frameGeometry()))
      << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
      << window.frameGeometry().width() << " x " << window.frameGeometry().height();
  EXPECT_GE(window.frameGeometry().top(), available.top());

  // Each command button can be scrolled to and is then inside the window's visible part.
  auto* controls = window.findChild<QScrollArea*>();
  ASSERT_NE(controls, nullptr);
  for (const char* name : {"Button13", "Button6", "Button9", "Button7", "Button8", "Button5"}) {
    SCOPED_TRACE(name);
    auto* button = window.findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr);
    controls->ensureWidgetVisible(button);
    const QRect shown(button->mapTo(&window, QPoint(0, 0)), button->size());
    EXPECT_TRUE(controls->viewport()->geometry().translated(controls->pos()).contains(shown));
    EXPECT_TRUE(window.rect().contains(shown));
  }
}

}  // namespace
}  // namespace framara::app

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  QTemporaryDir folder;
  const QString screens = folder.filePath("screen.json");
  QFile file(screens);
  if (!file.open(QIODevice::WriteOnly)) return 1;
  file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1600, "height": 1000,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  file.close();
  qputenv("QT_SCALE_FACTOR", "2");
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toUtf8());
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
