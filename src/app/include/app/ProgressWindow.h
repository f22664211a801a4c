#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace framara::app {

// The progress window of a run: borderless, 345 x 105, with the current file name, a row
// counter, a bar, and at the end a completion line and an enabled close button. Created
// hidden with the main window as its owner; its close button hides it for the next run.
class ProgressWindow : public QWidget {
 public:
  explicit ProgressWindow(QWidget* owner);

  // A run starts: empty bar of `rowCount` steps, close button disabled, shown without
  // blocking (centred over the owner when it was hidden).
  void Start(int rowCount);
  void ShowFile(const QString& fileName, const QString& counter);
  void Advance();
  void Finish();

 private:
  friend struct ControlNames;

  void PlaceLabels();

  QFrame* lightPanel_;
  QLabel* fileNameCaption_;
  QLabel* fileName_;
  QLabel* counter_;
  QProgressBar* progressBar_;
  QPushButton* closeButton_;
};

}  // namespace framara::app
