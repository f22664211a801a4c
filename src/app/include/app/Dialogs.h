#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>

#include "common/UserError.h"
#include "pipeline/MessageSink.h"

class QDialog;

namespace framara::app {

// Everything modal the windows open, and the two desktop services they call, behind one
// interface. The program uses QtDialogs; tests install a scripted one, so that no test ever
// blocks on a modal window, launches a browser or beeps.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A plain notice with one OK button.
  virtual void Message(const QString& text, const QString& caption) = 0;
  // A notice with an error icon and one OK button.
  virtual void Error(const QString& text, const QString& caption) = 0;
  // A question answered by one of `answers`, the captions of its buttons from left to right,
  // the first one the default. Returns the index of the chosen answer; closing the box by Esc
  // or its close box chooses `escapeAnswer`.
  virtual int Choose(QMessageBox::Icon icon, const QString& text, const QString& caption,
                     const QStringList& answers, int escapeAnswer) = 0;

  // The colour dialog, opened on `initial`; nothing when cancelled.
  virtual std::optional<QColor> PickColour(const QColor& initial) = 0;
  // The file-open dialog for one file, offering `filter` (Qt's "Text (patterns)" form).
  virtual std::optional<QString> OpenFile(const QString& filter) = 0;
  // The file-open dialog for any number of files, opened in `folder` (the desktop's choice
  // when empty); no files when cancelled.
  virtual QStringList OpenFiles(const QString& filter, const QString& folder) = 0;
  // The folder browser with its title; file-system directories only.
  virtual std::optional<QString> PickDirectory(const QString& title) = 0;

  // Shows a window modally and returns when it is closed.
  virtual void ShowModal(QDialog& window) = 0;

  // Hands a web address to the desktop's default handler; the outcome is ignored.
  virtual void OpenAddress(const QUrl& address) = 0;
  virtual void PlayCompletionSound() = 0;
};

// The plain notices of the layers below the window, shown as message boxes.
class DialogMessages : public MessageSink {
 public:
  explicit DialogMessages(Dialogs& dialogs) : dialogs_(dialogs) {}
  void ShowMessage(const std::string& text, const std::string& caption) override;

 private:
  Dialogs& dialogs_;
};

// The application title: the caption of plain notices and of the default error display.
inline const QString kApplicationTitle = QStringLiteral("Framara");

// A text of the message table, for a dialog, with its argument in place.
QString TextOf(Message message, const QString& argument = QString());

// The text the default error display shows: a full stop is added when the last character
// sorts after the full stop.
QString DefaultErrorText(const QString& text);

// The default error display: the error's text, the application title, an error icon.
void ShowDefaultError(Dialogs& dialogs, const QString& text);

// Runs a window reaction. An error it raises goes to the default error display; the program
// goes on, and what the reaction did before the error stays done.
void RunReaction(Dialogs& dialogs, const std::function<void()>& reaction);

}  // namespace framara::app
