/*
 * Shows a conversion run's progress in a small frameless window, with buttons to cancel the run,
 * close the window and open the output folder. A run goes through Start, then ShowFile and Advance
 * for its pictures, then Finish. The enabled buttons carry the state: cancel between Start and
 * Finish, close from Finish on, and Esc presses whichever of the two is enabled. A cancel only
 * emits CancelRequested and sets cancelling_; the window then waits for Finish. PlaceLabels has to
 * follow a change of the file name or counter text, since the two share one line.
 */
#include "app/ProgressWindow.h"

#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include "app/ControlNames.h"
#include "app/Dialogs.h"
#include "app/WindowParts.h"

namespace framara::app {
namespace {

constexpr int kCounterRightEdge = 312;
constexpr int kCounterTop = 16;
constexpr int kFileNameLeft = 91;
constexpr int kFileNameTop = 14;
constexpr int kGapBeforeCounter = 6;
constexpr int kSummaryLeft = 14;
constexpr int kSummaryWidth = 299;
constexpr int kButtonTop = 100;
constexpr QSize kButtonSize(80, 25);

QLabel* PlacedLabel(QWidget* parent, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->move(left, top);
  label->adjustSize();
  return label;
}

QPushButton* PlacedButton(QWidget* parent, const QString& caption, int left) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(QRect(QPoint(left, kButtonTop), kButtonSize));
  button->setAutoDefault(false);
  return button;
}

// Rounded to one decimal: 12345 ms is shown as 12.3초.
QString SecondsText(qint64 milliseconds) {
  return QString::number(static_cast<double>(milliseconds) / 1000.0, 'f', 1) + "초";
}

// The pictures never taken are counted only when there are any.
QString CountsText(const RunSummary& summary) {
  QString counts = QString("저장 %1 · 건너뜀 %2 · 실패 %3")
                       .arg(summary.Written)
                       .arg(summary.Skipped)
                       .arg(summary.Failed);
  if (summary.NotConverted > 0) counts += QString(" · 미변환 %1").arg(summary.NotConverted);
  return counts + " · " + SecondsText(summary.Milliseconds);
}

// The names of the pictures that were not written, failed ones first, each kind in a part.
QStringList ProblemParts(const RunSummary& summary, const QString& separator) {
  // Failed a.jpg and b.jpg with skipped c.jpg and the separator ", " give two parts, "실패: a.jpg,
  // b.jpg" and "건너뜀: c.jpg". With no names of either kind the list is empty, which leaves the
  // label and its tooltip blank.
  QStringList parts;
  if (!summary.FailedNames.isEmpty()) parts << "실패: " + summary.FailedNames.join(separator);
  if (!summary.SkippedNames.isEmpty()) parts << "건너뜀: " + summary.SkippedNames.join(separator);
  return parts;
}

}  // namespace

ProgressWindow::ProgressWindow(QWidget* owner, Dialogs& dialogs)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), dialogs_(dialogs) {
  setWindowTitle("변환진행상태");
  setFont(InterfaceFont());
  setFixedSize(345, 135);
  setAutoFillBackground(true);
  QPalette window = palette();
  window.setColor(QPalette::Window, window.color(QPalette::Window).darker(125));
  setPalette(window);

  // The panel leaves a 5 pixel edge of the darker window round it: 345 - 2 * 5 = 335 and 135 - 2 *
  // 5 = 125. It is created before the labels, bar and buttons because they are its siblings, and
  // later siblings are stacked on top.
  lightPanel_ = new QFrame(this);
  lightPanel_->setGeometry(5, 5, 335, 125);
  lightPanel_->setFrameShape(QFrame::NoFrame);
  lightPanel_->setAutoFillBackground(true);
  QPalette light = lightPanel_->palette();
  light.setColor(QPalette::Window, light.color(QPalette::Light));
  lightPanel_->setPalette(light);

  fileNameCaption_ = PlacedLabel(this, "변환 파일명 : ", 14, kFileNameTop);
  fileName_ = PlacedLabel(this, "Label2", kFileNameLeft, kFileNameTop);
  fileName_->setTextFormat(Qt::PlainText);  // a file name is shown as it is, never read as markup
  QPalette blue = fileName_->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  fileName_->setPalette(blue);
  // The left edge of 0 does not last: PlaceLabels, called at the end of the constructor, moves the
  // counter to its right edge.
  counter_ = PlacedLabel(this, "1/100", 0, kCounterTop);
  counter_->setAlignment(Qt::AlignRight | Qt::AlignTop);

  progressBar_ = new QProgressBar(this);
  progressBar_->setGeometry(14, 30, 299, 17);
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);

  summary_ = new QLabel(this);
  summary_->setGeometry(kSummaryLeft, 55, kSummaryWidth, 16);
  problems_ = new QLabel(this);
  problems_->setGeometry(kSummaryLeft, 73, kSummaryWidth, 16);
  problems_->setTextFormat(Qt::PlainText);
  QPalette red = problems_->palette();
  red.setColor(QPalette::WindowText, Qt::darkRed);
  problems_->setPalette(red);

  cancelButton_ = PlacedButton(this, "취소", 42);
  cancelButton_->setEnabled(false);
  connect(cancelButton_, &QPushButton::clicked, this, &ProgressWindow::RequestCancel);
  closeButton_ = PlacedButton(this, "닫기(&C)", 132);
  closeButton_->setEnabled(false);
  connect(closeButton_, &QPushButton::clicked, this, &QWidget::hide);
  openFolderButton_ = PlacedButton(this, "폴더 열기(&O)", 222);
  openFolderButton_->setEnabled(false);
  connect(openFolderButton_, &QPushButton::clicked, this, &ProgressWindow::OpenOutputFolder);
  NameControls(*this, ControlNames::kProgressWindow, ControlNames::kProgressWindowControls);
  PlaceLabels();
}

void ProgressWindow::Start(int rowCount) {
  // Without this reset, ShowFile would go on hiding the file names in the run after a cancelled
  // one.
  cancelling_ = false;
  progressBar_->setValue(0);
  // Advance adds 1 at a time, so the bar is full after rowCount calls. A maximum of 0 would turn
  // it into Qt's busy indicator.
  progressBar_->setMaximum(rowCount);
  summary_->clear();
  problems_->clear();
  problems_->setToolTip(QString());
  closeButton_->setEnabled(false);
  openFolderButton_->setEnabled(false);
  cancelButton_->setEnabled(true);
  // A window still open from the last run stays where it is; only a hidden one is centred on its
  // owner.
  if (!isVisible()) {
    if (QWidget* owner = parentWidget()) {
      move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    show();
  }
  raise();
  activateWindow();  // so that Esc reaches the window
  cancelButton_->setFocus();
}

// A picture taken just before the cancel is not named over the cancel's line.
void ProgressWindow::ShowFile(const QString& fileName, const QString& counter) {
  if (!cancelling_) fileName_->setText(fileName);
  // The counter still follows the run while a cancel is pending; only the name is held back.
  counter_->setText(counter);
  PlaceLabels();
}

void ProgressWindow::Advance() {
  progressBar_->setValue(progressBar_->value() + 1);
}

void ProgressWindow::Finish(const QString& line, const RunSummary& summary) {
  // Set directly rather than through ShowFile, which would drop the line after a cancel because
  // cancelling_ is still true.
  fileName_->setText(line);
  PlaceLabels();
  summary_->setText(CountsText(summary));
  const QString problems = ProblemParts(summary, ", ").join("   ");
  // The label has one line of fixed width, so the list is cut there and the tooltip holds it
  // whole, one name to a line.
  problems_->setText(
      problems_->fontMetrics().elidedText(problems, Qt::ElideRight, problems_->width()));
  problems_->setToolTip(ProblemParts(summary, "\n").join("\n\n"));
  outputFolder_ = summary.OutputFolder;
  cancelButton_->setEnabled(false);
  closeButton_->setEnabled(true);
  // The test for an empty path is needed because QDir takes an empty path as the current
  // directory, which exists.
  openFolderButton_->setEnabled(!outputFolder_.isEmpty() && QDir(outputFolder_).exists());
  closeButton_->setFocus();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) return QWidget::keyPressEvent(event);
  PressEscape();
}

// Goes through click(), so Esc does just what the mouse does. Between a cancel and Finish both
// buttons are disabled and Esc does nothing.
void ProgressWindow::PressEscape() {
  if (cancelButton_->isEnabled()) {
    cancelButton_->click();
  } else if (closeButton_->isEnabled()) {
    closeButton_->click();
  }
}

void ProgressWindow::RequestCancel() {
  cancelling_ = true;
  // Disabled at once, so that a second click or Esc cannot emit CancelRequested again for the same
  // run.
  cancelButton_->setEnabled(false);
  fileName_->setText("취소하는 중…");
  PlaceLabels();
  emit CancelRequested();
}

void ProgressWindow::OpenOutputFolder() {
  dialogs_.OpenAddress(QUrl::fromLocalFile(outputFolder_));
}

// The counter keeps its right edge; a long file name is cut off before the counter.
void ProgressWindow::PlaceLabels() {
  // The counter is placed first because the room for the name is measured from its left edge. A
  // counter 40 wide starts at 312 - 40 = 272, which leaves 272 - 6 - 91 = 175 pixels for the name.
  counter_->adjustSize();
  counter_->move(kCounterRightEdge - counter_->width(), kCounterTop);
  fileName_->adjustSize();
  int room = counter_->x() - kGapBeforeCounter - kFileNameLeft;
  if (fileName_->width() > room) fileName_->resize(room, fileName_->height());
}

}  // namespace framara::app
