#include "app/Dialogs.h"

#include <exception>
#include <new>

namespace framara::app {

QString TextOf(Message message, const QString& argument) {
  return QString::fromStdString(FormatMessage(message, argument.toStdString()));
}

QString DefaultErrorText(const QString& text) {
  if (!text.isEmpty() && text.back() > QChar(u'.')) return text + u'.';
  return text;
}

void ShowDefaultError(Dialogs& dialogs, const QString& text) {
  dialogs.Error(DefaultErrorText(text), kApplicationTitle);
}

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
