/*
 * Turns messages and exceptions into the texts the user sees, so that a slot can run its work
 * through RunReaction and let failures surface as dialogs.
 */
#include "app/Dialogs.h"

#include <exception>
#include <new>

namespace framara::app {

QString TextOf(Message message, const QString& argument) {
  return QString::fromStdString(FormatMessage(message, argument.toStdString()));
}

void DialogMessages::ShowMessage(const std::string& text, const std::string& caption) {
  dialogs_.Message(QString::fromStdString(text), QString::fromStdString(caption));
}

// Ends a text with a full stop if its last character sorts after one: a letter or a Hangul
// syllable gets it, while ".", "!" and ")" stay as they are.
QString DefaultErrorText(const QString& text) {
  if (!text.isEmpty() && text.back() > QChar(u'.')) return text + u'.';
  return text;
}

void ShowDefaultError(Dialogs& dialogs, const QString& text) {
  dialogs.Error(DefaultErrorText(text), kApplicationTitle);
}

// bad_alloc derives from std::exception, so it has to be caught first to get its own text.
// Exceptions of other types pass through to the caller, which MainWindow::RunOrPreview counts on
// for RunInterrupted.
void RunReaction(Dialogs& dialogs, const std::function<void()>& reaction) {
  try {
    reaction();
  } catch (const std::bad_alloc&) {
    ShowDefaultError(dialogs, TextOf(Message::OutOfMemory));
  } catch (const std::exception& error) {
    ShowDefaultError(dialogs, QString::fromUtf8(error.what()));
  }
}

}  // namespace framara::app
