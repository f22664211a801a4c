#include "app/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace framara::app {
namespace {

int ShowBox(QMessageBox::Icon icon, const QString& text, const QString& caption,
            QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
  // Paths and file names are shown as they are, never read as markup.
  box.setTextFormat(Qt::PlainText);
  return box.exec();
}

std::optional<QString> Chosen(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  return path;
}

}  // namespace

void QtDialogs::Message(const QString& text, const QString& caption) {
  ShowBox(QMessageBox::NoIcon, text, caption, QMessageBox::Ok);
}

void QtDialogs::Error(const QString& text, const QString& caption) {
  ShowBox(QMessageBox::Critical, text, caption, QMessageBox::Ok);
}

bool QtDialogs::AskOkCancel(const QString& text, const QString& caption) {
  return ShowBox(QMessageBox::Question, text, caption, QMessageBox::Ok | QMessageBox::Cancel) ==
         QMessageBox::Ok;
}

std::optional<QColor> QtDialogs::PickColour(const QColor& initial) {
  QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
  if (!chosen.isValid()) return std::nullopt;
  return chosen;
}

std::optional<QString> QtDialogs::OpenFile(const QString& filter) {
  return Chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                             filter, nullptr, QFileDialog::HideNameFilterDetails));
}

std::optional<QString> QtDialogs::PickDirectory(const QString& title) {
  return Chosen(QFileDialog::getExistingDirectory(QApplication::activeWindow(), title));
}

void QtDialogs::ShowModal(QDialog& window) {
  window.exec();
}

void QtDialogs::OpenAddress(const QUrl& address) {
  QDesktopServices::openUrl(address);
}

void QtDialogs::PlayCompletionSound() {
  QApplication::beep();
}

}  // namespace framara::app
