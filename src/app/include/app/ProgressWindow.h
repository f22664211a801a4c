#pragma once

#include <QStringList>
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace framara::app {

class Dialogs;

// What a run in run mode did, for the progress window's last lines.
struct RunSummary {
  int Written = 0;
  int Skipped = 0;       // not written because an existing file was kept
  int Failed = 0;        // passed over after an error
  int NotConverted = 0;  // never taken: the run was stopped or ended before them
  qint64 Milliseconds = 0;
  // The file names of the pictures passed over after an error, and of those kept unwritten.
  QStringList FailedNames;
  QStringList SkippedNames;
  QString OutputFolder;
};

// The progress window of a run: borderless, with the current file name, a row counter, a
// bar, a cancel button while the run goes on, and at its end a completion line, a summary of
// what was written, skipped and failed, an enabled close button and one that opens the
// output folder. Esc cancels the run while it goes on and closes the window afterwards.
// Created hidden with the main window as its owner; closing hides it for the next run.
class ProgressWindow : public QWidget {
  Q_OBJECT

 public:
  ProgressWindow(QWidget* owner, Dialogs& dialogs);

  // A run starts: empty bar of `rowCount` steps, cancel enabled, close button disabled, shown
  // without blocking (centred over the owner when it was hidden).
  void Start(int rowCount);
  void ShowFile(const QString& fileName, const QString& counter);
  void Advance();
  // The run has ended, completed or not: `line` takes the file name's place, the summary
  // shows, and the window can be closed.
  void Finish(const QString& line, const RunSummary& summary);
  // What Esc does in the window: cancels the run while it goes on, else closes the window.
  void PressEscape();

 signals:
  // The cancel button (or Esc) was pressed during the current run.
  void CancelRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend struct ControlNames;

  void PlaceLabels();
  void RequestCancel();
  void OpenOutputFolder();

  Dialogs& dialogs_;
  bool cancelling_ = false;  // cancelled, the run not ended yet: the file name stays hidden
  QString outputFolder_;

  QFrame* lightPanel_;
  QLabel* fileNameCaption_;
  QLabel* fileName_;
  QLabel* counter_;
  QProgressBar* progressBar_;
  QLabel* summary_;
  QLabel* problems_;
  QPushButton* cancelButton_;
  QPushButton* closeButton_;
  QPushButton* openFolderButton_;
};

}  // namespace framara::app
