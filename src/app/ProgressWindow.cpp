#include "app/ProgressWindow.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/WindowParts.h"

namespace framara::app {
namespace {

constexpr int kCounterRightEdge = 312;
constexpr int kCounterTop = 16;
constexpr int kFileNameLeft = 91;
constexpr int kFileNameTop = 14;
constexpr int kGapBeforeCounter = 6;

QLabel* PlacedLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
  auto* label = Named(new QLabel(text, parent), name);
  label->move(left, top);
  label->adjustSize();
  return label;
}

}  // namespace

ProgressWindow::ProgressWindow(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName("Form3");
  setWindowTitle("변환진행상태");
  setFont(InterfaceFont());
  setFixedSize(345, 105);
  setAutoFillBackground(true);
  QPalette window = palette();
  window.setColor(QPalette::Window, window.color(QPalette::Window).darker(125));
  setPalette(window);

  Panel1 = Named(new QFrame(this), "Panel1");
  Panel1->setGeometry(5, 5, 335, 95);
  Panel1->setFrameShape(QFrame::NoFrame);
  Panel1->setAutoFillBackground(true);
  QPalette light = Panel1->palette();
  light.setColor(QPalette::Window, light.color(QPalette::Light));
  Panel1->setPalette(light);

  Label1 = PlacedLabel(this, "Label1", "변환 파일명 : ", 14, kFileNameTop);
  Label2 = PlacedLabel(this, "Label2", "Label2", kFileNameLeft, kFileNameTop);
  Label2->setTextFormat(Qt::PlainText);  // a file name is shown as it is, never read as markup
  QPalette blue = Label2->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  Label2->setPalette(blue);
  Label3 = PlacedLabel(this, "Label3", "1/100", 0, kCounterTop);
  Label3->setAlignment(Qt::AlignRight | Qt::AlignTop);

  ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
  ProgressBar1->setGeometry(14, 30, 299, 17);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);

  Button1 = Named(new QPushButton("닫기(&C)", this), "Button1");
  Button1->setGeometry(134, 59, 75, 25);
  Button1->setEnabled(false);
  connect(Button1, &QPushButton::clicked, this, &ProgressWindow::Button1Click);
  PlaceLabels();
}

void ProgressWindow::Start(int rowCount) {
  ProgressBar1->setValue(0);
  Button1->setEnabled(false);
  ProgressBar1->setMaximum(rowCount);
  if (!isVisible()) {
    if (QWidget* owner = parentWidget()) {
      move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    show();
  }
}

void ProgressWindow::ShowFile(const QString& fileName, const QString& counter) {
  Label2->setText(fileName);
  Label3->setText(counter);
  PlaceLabels();
}

void ProgressWindow::Advance() {
  ProgressBar1->setValue(ProgressBar1->value() + 1);
}

void ProgressWindow::Finish() {
  Label2->setText("변환 완료");
  PlaceLabels();
  Button1->setEnabled(true);
}

void ProgressWindow::Button1Click() {
  hide();
}

// The counter keeps its right edge; a long file name is cut off before the counter.
void ProgressWindow::PlaceLabels() {
  Label3->adjustSize();
  Label3->move(kCounterRightEdge - Label3->width(), kCounterTop);
  Label2->adjustSize();
  int room = Label3->x() - kGapBeforeCounter - kFileNameLeft;
  if (Label2->width() > room) Label2->resize(room, Label2->height());
}

}  // namespace framara::app
