#include "app/WindowRunHost.h"

#include <QCoreApplication>
#include <QDate>

#include "app/Dialogs.h"
#include "app/FileListBox.h"
#include "app/MainWindow.h"
#include "app/PreviewWindow.h"
#include "app/ProgressWindow.h"
#include "app/WindowParts.h"
#include "frontend/RunOptionsFromSettings.h"
#include "settings/Settings.h"

namespace framara::app {

WindowRunHost::WindowRunHost(MainWindow& mainWindow, ProgressWindow& progress, Dialogs& dialogs,
                             std::string settingsPath)
    : mainWindow_(mainWindow),
      progress_(progress),
      dialogs_(dialogs),
      settingsPath_(std::move(settingsPath)) {}

void WindowRunHost::ShowMessage(const std::string& text, const std::string& caption) {
  dialogs_.Message(FromUtf8(text), FromUtf8(caption));
}

int WindowRunHost::RowCount() const {
  return mainWindow_.FileList().RowCount();
}

std::optional<std::string> WindowRunHost::RowPath(int row) const {
  const FileListBox& list = mainWindow_.FileList();
  if (row < 0 || row >= list.RowCount()) return std::nullopt;
  return list.RowPath(row).toStdString();
}

int WindowRunHost::SelectedRow() const {
  return mainWindow_.FileList().SelectedRow();
}

ControlValues WindowRunHost::ReadControls() const {
  return mainWindow_.ReadControls();
}

AdvancedOptions WindowRunHost::ReadAdvancedOptions() {
  return AdvancedOptionsOf(settings::ReadRunConfig(settings::IniFile(settingsPath_)));
}

RunDate WindowRunHost::Today() const {
  QDate today = QDate::currentDate();
  return {today.year(), today.month(), today.day()};
}

void WindowRunHost::ProgressStart(int rowCount) {
  progress_.Start(rowCount);
}

void WindowRunHost::ProgressShow(const std::string& fileName, const std::string& counter) {
  progress_.ShowFile(FromUtf8(fileName), FromUtf8(counter));
}

void WindowRunHost::ProgressAdvance() {
  progress_.Advance();
}

void WindowRunHost::ProgressFinish() {
  progress_.Finish();
}

void WindowRunHost::ProcessEvents() {
  QCoreApplication::processEvents();
  if (mainWindow_.IsClosing()) throw RunAbandoned();
}

bool WindowRunHost::AskOverwrite(const std::string& text, const std::string& caption) {
  return dialogs_.AskOkCancel(FromUtf8(text), FromUtf8(caption));
}

void WindowRunHost::ShowPreview(const TPixelBuffer& canvas) {
  PreviewWindow window(canvas, &mainWindow_);
  dialogs_.ShowModal(window);
}

void WindowRunHost::PlayCompletionSound() {
  dialogs_.PlayCompletionSound();
}

}  // namespace framara::app
