#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QObject>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <string>

#include "ScriptedDialogs.h"
#include "app/MainWindow.h"

namespace framara::app::testing {

// The control of that object name below `root`; a missing one fails the test at once.
template <typename Control>
Control* Find(const QObject& root, const char* name) {
  auto* control = root.findChild<Control*>(name);
  if (!control) throw std::runtime_error(std::string("no control named ") + name);
  return control;
}

// A temporary folder with the settings file path in it, and the main window made on demand.
class WindowTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return folder_.filePath(name); }
  std::string SettingsPath() const { return Path("framara.ini").toStdString(); }

  void WriteFile(const QString& name, const QByteArray& content) const;
  QByteArray ReadFile(const QString& name) const;
  void WriteSettings(const QByteArray& text) const { WriteFile("framara.ini", text); }
  QByteArray SettingsText() const { return ReadFile("framara.ini"); }
  // A small picture of that size in the given format ("BMP", "JPG").
  QString MakePicture(const QString& name, int width, int height, const char* format) const;
  QString MakeFolder(const QString& name) const;

  MainWindow& Window();
  // Drags these files and folders onto the list and drops them there; false when the list
  // refused the drag.
  bool DropOntoList(const QStringList& paths);
  // The Delete key in the list.
  void PressDelete();
  // Lets the window's events through until its run has ended and shown everything; a run
  // that never ends fails the test.
  void AwaitRunEnd();

  ScriptedDialogs dialogs_;

 private:
  QTemporaryDir folder_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace framara::app::testing
