#include "app/PreviewWindow.h"

#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QWindow>
#include <algorithm>

#include "app/WindowParts.h"
#include "imaging/PixelBuffer.h"

namespace framara::app {
namespace {

constexpr int kExtraWidth = 25;
constexpr int kExtraHeight = 80;
constexpr int kPictureInset = 10;
constexpr QSize kButtonSize(80, 22);
constexpr int kButtonAboveBottom = 60;
constexpr int kGapBeforeButton = 6;

QPixmap CanvasPixmap(const TPixelBuffer& canvas) {
  if (canvas.Width <= 0 || canvas.Height <= 0) return QPixmap();
  QImage view(canvas.PixelData, canvas.Width, canvas.Height, canvas.RowStride,
              QImage::Format_BGR888);
  return QPixmap::fromImage(view);  // copies the pixels
}

double FittingScale(QSize canvas, QSize available) {
  if (canvas.isEmpty()) return 1.0;
  const double across = double(available.width() - kExtraWidth) / canvas.width();
  const double down = double(available.height() - kExtraHeight) / canvas.height();
  return std::clamp(std::min(across, down), 0.0, 1.0);
}

}  // namespace

PreviewLayout PreviewLayoutFor(QSize canvas, QSize available) {
  const double scale = FittingScale(canvas, available);
  QSize shown = canvas;
  if (scale < 1.0) {
    shown = QSize(std::max(1, qRound(canvas.width() * scale)),
                  std::max(1, qRound(canvas.height() * scale)));
  }
  QSize outer(shown.width() + kExtraWidth, shown.height() + kExtraHeight);
  QPoint button(outer.width() / 2 - kButtonSize.width() / 2, outer.height() - kButtonAboveBottom);
  return {outer, QRect(QPoint(kPictureInset, kPictureInset), shown), QRect(button, kButtonSize),
          scale};
}

QSize ClientSizeWithin(QSize outer, QMargins frame) {
  return QSize(outer.width() - frame.left() - frame.right(),
               outer.height() - frame.top() - frame.bottom());
}

PreviewWindow::PreviewWindow(const TPixelBuffer& canvas, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      canvas_(CanvasPixmap(canvas)) {
  setObjectName("PreviewWindow");
  setWindowTitle("미리보기");
  setFont(InterfaceFont());
  const QSize canvasSize(canvas.Width, canvas.Height);
  layout_ = PreviewLayoutFor(canvasSize, AvailableScreenArea(owner ? *owner : *this).size());

  pictureArea_ = new QScrollArea(this);
  pictureArea_->setObjectName("PictureArea");
  pictureArea_->setFrameShape(QFrame::NoFrame);
  pictureArea_->setGeometry(layout_.Picture);
  picture_ = new QLabel;
  picture_->setObjectName("Picture");
  picture_->installEventFilter(this);
  pictureArea_->setWidget(picture_);

  pictureSize_ = new QLabel(this);
  pictureSize_->setObjectName("PictureSize");
  const QString sizeText = QString("%1 × %2").arg(canvas.Width).arg(canvas.Height);
  const int room = layout_.CloseButton.left() - kGapBeforeButton - kPictureInset;
  pictureSize_->setGeometry(kPictureInset, layout_.CloseButton.top(), std::max(0, room),
                            layout_.CloseButton.height());
  pictureSize_->setText(fontMetrics().elidedText(sizeText, Qt::ElideRight, room));
  pictureSize_->setToolTip(sizeText);
  if (layout_.Scale < 1.0) {
    picture_->setToolTip(sizeText + " · 1 키나 클릭: 실제 크기로 보기");
  }

  auto* close = new QPushButton("닫기(&C)", this);
  close->setObjectName("CloseButton");
  close->setGeometry(layout_.CloseButton);
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  ShowPicture();
  winId();  // creates the native window, so that its frame can be asked for
  FitOuterSize();
}

void PreviewWindow::ToggleActualSize() {
  if (layout_.Scale >= 1.0) return;  // the picture is shown at its own size already
  actualSize_ = !actualSize_;
  ShowPicture();
}

// Scaled to fit, the picture fills its place; at its actual size it scrolls there.
void PreviewWindow::ShowPicture() {
  const bool scaled = layout_.Scale < 1.0 && !actualSize_;
  picture_->setPixmap(scaled ? canvas_.scaled(layout_.Picture.size(), Qt::IgnoreAspectRatio,
                                              Qt::SmoothTransformation)
                             : canvas_);
  picture_->resize(picture_->pixmap().size());
}

void PreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitOuterSize();
}

void PreviewWindow::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  FitOuterSize();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_1) return ToggleActualSize();
  QDialog::keyPressEvent(event);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_ && event->type() == QEvent::MouseButtonRelease) ToggleActualSize();
  return QDialog::eventFilter(watched, event);
}

// The outer size as laid out, and the whole window on the screen's free area.
void PreviewWindow::FitOuterSize() {
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  const QSize client = ClientSizeWithin(layout_.Outer, frame);
  if (client != size()) setFixedSize(client);
  if (!isVisible()) return;
  const QRect placed =
      FittedClientGeometry(client, frameGeometry().topLeft(), frame, AvailableScreenArea(*this));
  if (placed.topLeft() != geometry().topLeft()) {
    move(placed.topLeft() - QPoint(frame.left(), frame.top()));  // moves the frame's corner
  }
}

}  // namespace framara::app
