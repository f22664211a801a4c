/*
 * Passes each request for a modal box, a picker or a desktop service to Qt and turns Qt's ways of
 * reporting a cancel into one form. Boxes and pickers take the window active at the moment of the
 * call as their parent, so the caller passes none. An empty path or an invalid colour becomes an
 * empty optional, while the picker for several files returns its list as it is. No state is kept
 * between calls.
 */
#include "app/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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

int QtDialogs::Choose(QMessageBox::Icon icon, const QString& text, const QString& caption,
                      const QStringList& answers, int escapeAnswer) {
  QMessageBox box(icon, caption, text, QMessageBox::NoButton, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  QList<QPushButton*> buttons;
  // Qt lays buttons out by role, so all the answers share one role to stay in the order given.
  for (const QString& answer : answers) {
    buttons.push_back(box.addButton(answer, QMessageBox::ActionRole));
  }
  if (!buttons.isEmpty()) box.setDefaultButton(buttons.front());
  // An index outside the list, such as -1, names no button, and the choice of an escape button is
  // then left to Qt.
  if (escapeAnswer >= 0 && escapeAnswer < buttons.size())
    box.setEscapeButton(buttons[escapeAnswer]);
  box.exec();
  // A clicked button that is not among the answers, or none at all, gives -1 here and so returns
  // `escapeAnswer`. With five answers and `escapeAnswer` 4, Esc counts as the last button and also
  // returns 4.
  const auto chosen = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
  return chosen >= 0 ? static_cast<int>(chosen) : escapeAnswer;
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

QStringList QtDialogs::OpenFiles(const QString& filter, const QString& folder) {
  return QFileDialog::getOpenFileNames(QApplication::activeWindow(), QString(), folder, filter,
                                       nullptr, QFileDialog::HideNameFilterDetails);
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
