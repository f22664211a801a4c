#include "app/ProgressWindow.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/ControlNames.h"
#include "app/WindowParts.h"

namespace framara::app {
namespace {

constexpr int kCounterRightEdge = 312;
constexpr int kCounterTop = 16;
constexpr int kFileNameLeft = 91;
constexpr int kFileNameTop = 14;
constexpr int kGapBeforeCounter = 6;

QLabel* PlacedLabel(QWidget* parent, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->move(left, top);
  label->adjustSize();
  return label;
}

}  // namespace

ProgressWindow::ProgressWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
  setWindowTitle("변환진행상태");
  setFont(InterfaceFont());
  setFixedSize(345, 105);
  setAutoFillBackground(true);
  QPalette window = palette();
  window.setColor(QPalette::Window, window.color(QPalette::Window).darker(125));
  setPalette(window);

  lightPanel_ = new QFrame(this);
  lightPanel_->setGeometry(5, 5, 335, 95);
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
  counter_ = PlacedLabel(this, "1/100", 0, kCounterTop);
  counter_->setAlignment(Qt::AlignRight | Qt::AlignTop);

  progressBar_ = new QProgressBar(this);
  progressBar_->setGeometry(14, 30, 299, 17);
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);

  closeButton_ = new QPushButton("닫기(&C)", this);
  closeButton_->setGeometry(134, 59, 75, 25);
  closeButton_->setEnabled(false);
  connect(closeButton_, &QPushButton::clicked, this, &QWidget::hide);
  NameControls(*this, ControlNames::kProgressWindow, ControlNames::kProgressWindowControls);
  PlaceLabels();
}

void ProgressWindow::Start(int rowCount) {
  progressBar_->setValue(0);
  closeButton_->setEnabled(false);
  progressBar_->setMaximum(rowCount);
  if (!isVisible()) {
    if (QWidget* owner = parentWidget()) {
      move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    show();
  }
}

void ProgressWindow::ShowFile(const QString& fileName, const QString& counter) {
  fileName_->setText(fileName);
  counter_->setText(counter);
  PlaceLabels();
}

void ProgressWindow::Advance() {
  progressBar_->setValue(progressBar_->value() + 1);
}

void ProgressWindow::Finish() {
  fileName_->setText("변환 완료");
  PlaceLabels();
  closeButton_->setEnabled(true);
}

// The counter keeps its right edge; a long file name is cut off before the counter.
void ProgressWindow::PlaceLabels() {
  counter_->adjustSize();
  counter_->move(kCounterRightEdge - counter_->width(), kCounterTop);
  fileName_->adjustSize();
  int room = counter_->x() - kGapBeforeCounter - kFileNameLeft;
  if (fileName_->width() > room) fileName_->resize(room, fileName_->height());
}

}  // namespace framara::app
