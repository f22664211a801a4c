/*
 * Declares the implementation of the Dialogs interface that talks to the desktop through Qt. The
 * class has no fields, so no call depends on an earlier one. One object made in main is passed by
 * reference to RunFramara and outlives the event loop.
 */
#pragma once

#include "app/Dialogs.h"

namespace framara::app {

// The desktop's own boxes and pickers, each opened over the active window.
class QtDialogs : public Dialogs {
 public:
  void Message(const QString& text, const QString& caption) override;
  void Error(const QString& text, const QString& caption) override;
  int Choose(QMessageBox::Icon icon, const QString& text, const QString& caption,
             const QStringList& answers, int escapeAnswer) override;
  std::optional<QColor> PickColour(const QColor& initial) override;
  std::optional<QString> OpenFile(const QString& filter) override;
  QStringList OpenFiles(const QString& filter, const QString& folder) override;
  std::optional<QString> PickDirectory(const QString& title) override;
  void ShowModal(QDialog& window) override;
  void OpenAddress(const QUrl& address) override;
  void PlayCompletionSound() override;
};

}  // namespace framara::app
