#include "app/PreviewWindow.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>

#include "app/WindowParts.h"
#include "imaging/PixelBuffer.h"

namespace framara::app {
namespace {

constexpr int kExtraWidth = 25;
constexpr int kExtraHeight = 80;
constexpr int kPictureInset = 10;
constexpr QSize kButtonSize(80, 22);
constexpr int kButtonAboveBottom = 60;

QPixmap CanvasPixmap(const TPixelBuffer& canvas) {
  if (canvas.Width <= 0 || canvas.Height <= 0) return QPixmap();
  QImage view(canvas.PixelData, canvas.Width, canvas.Height, canvas.RowStride,
              QImage::Format_BGR888);
  return QPixmap::fromImage(view);  // copies the pixels
}

}  // namespace

PreviewLayout PreviewLayoutFor(QSize canvas) {
  QSize outer(canvas.width() + kExtraWidth, canvas.height() + kExtraHeight);
  QPoint button(outer.width() / 2 - kButtonSize.width() / 2, outer.height() - kButtonAboveBottom);
  return {outer, QRect(QPoint(kPictureInset, kPictureInset), canvas), QRect(button, kButtonSize)};
}

QSize ClientSizeWithin(QSize outer, QMargins frame) {
  return QSize(outer.width() - frame.left() - frame.right(),
               outer.height() - frame.top() - frame.bottom());
}

PreviewWindow::PreviewWindow(const TPixelBuffer& canvas, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName("PreviewWindow");
  setWindowTitle("미리보기");
  setFont(InterfaceFont());
  PreviewLayout layout = PreviewLayoutFor(QSize(canvas.Width, canvas.Height));
  outer_ = layout.Outer;

  auto* picture = new QLabel(this);
  picture->setObjectName("Picture");
  picture->setGeometry(layout.Picture);
  picture->setPixmap(CanvasPixmap(canvas));

  auto* close = new QPushButton("닫기(&C)", this);
  close->setObjectName("CloseButton");
  close->setGeometry(layout.CloseButton);
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  winId();  // creates the native window, so that its frame can be asked for
  FitOuterSize();
}

void PreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitOuterSize();
}

void PreviewWindow::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  FitOuterSize();
}

void PreviewWindow::FitOuterSize() {
  QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  QSize client = ClientSizeWithin(outer_, frame);
  if (client != size()) setFixedSize(client);
}

}  // namespace framara::app
