#include "app/PreviewWindow.h"

#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/WindowParts.h"
#include "common/RowBands.h"
#include "imaging/PixelBuffer.h"

namespace framara::app {
namespace {

constexpr int kExtraWidth = 25;
constexpr int kExtraHeight = 80;
constexpr int kPictureInset = 10;
constexpr QSize kButtonSize(80, 22);
constexpr int kButtonAboveBottom = 60;
constexpr int kGapBeforeButton = 6;

// The canvas's pixels seen as an image, without a copy.
QImage CanvasImage(const TPixelBuffer& canvas) {
  if (canvas.Width <= 0 || canvas.Height <= 0) return QImage();
  return QImage(canvas.PixelData, canvas.Width, canvas.Height, canvas.RowStride,
                QImage::Format_BGR888);
}

// Row y of BlockMeans.
void BlockMeansRow(const QImage& canvas, int factor, int y, QRgb* out, int width) {
  std::vector<std::uint32_t> sums(3 * static_cast<std::size_t>(width), 0);
  const int top = y * factor, bottom = std::min(top + factor, canvas.height());
  for (int row = top; row < bottom; ++row) {
    const uchar* pixel = canvas.constScanLine(row);
    std::uint32_t* sum = sums.data();
    for (int left = 0; left < canvas.width(); left += factor, sum += 3) {
      for (const uchar* end = pixel + 3 * std::min(factor, canvas.width() - left); pixel < end;
           pixel += 3) {
        sum[0] += pixel[0];
        sum[1] += pixel[1];
        sum[2] += pixel[2];
      }
    }
  }
  for (int x = 0; x < width; ++x) {
    const auto count = static_cast<std::uint32_t>(
        (std::min((x + 1) * factor, canvas.width()) - x * factor) * (bottom - top));
    const std::uint32_t* sum = &sums[3 * static_cast<std::size_t>(x)];
    // The canvas's bytes are blue, green, red.
    out[x] = qRgb((sum[2] + count / 2) / count, (sum[1] + count / 2) / count,
                  (sum[0] + count / 2) / count);
  }
}

// Each pixel of the result the mean of a `factor` x `factor` block of the canvas (fewer at the
// right and bottom edges), the rows made on all cores. A camera-sized canvas is read once, so
// that the smooth scale after it works on a picture a few times the screen's size rather than
// the canvas's.
QImage BlockMeans(const QImage& canvas, int factor) {
  QImage reduced((canvas.width() + factor - 1) / factor, (canvas.height() + factor - 1) / factor,
                 QImage::Format_RGB32);
  uchar* const first = reduced.bits();
  InRowBands(reduced.height(), [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
      auto* out = reinterpret_cast<QRgb*>(first + y * reduced.bytesPerLine());
      BlockMeansRow(canvas, factor, y, out, reduced.width());
    }
  });
  return reduced;
}

// The canvas smoothly scaled to `shown`: first reduced by whole blocks to no less than twice
// the shown size, then scaled the rest of the way.
QPixmap ScaledPixmap(const QImage& canvas, QSize shown) {
  const int factor = std::max(
      1, std::min(canvas.width() / (2 * shown.width()), canvas.height() / (2 * shown.height())));
  const QImage reduced = factor > 1 ? BlockMeans(canvas, factor) : canvas;
  return QPixmap::fromImage(reduced.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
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

PreviewWindow::PreviewWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName("PreviewWindow");
  setWindowTitle("미리보기");
  setFont(InterfaceFont());

  pictureArea_ = new QScrollArea(this);
  pictureArea_->setObjectName("PictureArea");
  pictureArea_->setFrameShape(QFrame::NoFrame);
  picture_ = new QLabel;
  picture_->setObjectName("Picture");
  picture_->installEventFilter(this);
  pictureArea_->setWidget(picture_);

  pictureSize_ = new QLabel(this);
  pictureSize_->setObjectName("PictureSize");

  closeButton_ = new QPushButton("닫기(&C)", this);
  closeButton_->setObjectName("CloseButton");
  closeButton_->setAutoDefault(false);
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::ShowCanvas(TPixelBuffer canvas) {
  // The image over the last canvas goes before the canvas itself.
  canvasImage_ = QImage();
  actualPixmap_ = QPixmap();
  canvas_ = std::make_unique<TPixelBuffer>(std::move(canvas));
  canvasImage_ = CanvasImage(*canvas_);
  const QSize canvasSize(canvas_->Width, canvas_->Height);
  const QWidget& owner = parentWidget() ? *parentWidget() : *this;
  layout_ = PreviewLayoutFor(canvasSize, AvailableScreenArea(owner).size());
  if (layout_.Scale >= 1.0) actualSize_ = false;
  pictureArea_->setGeometry(layout_.Picture);
  closeButton_->setGeometry(layout_.CloseButton);

  const QString sizeText = QString("%1 × %2").arg(canvas_->Width).arg(canvas_->Height);
  const int room = layout_.CloseButton.left() - kGapBeforeButton - kPictureInset;
  pictureSize_->setGeometry(kPictureInset, layout_.CloseButton.top(), std::max(0, room),
                            layout_.CloseButton.height());
  pictureSize_->setText(fontMetrics().elidedText(sizeText, Qt::ElideRight, room));
  pictureSize_->setToolTip(sizeText);
  picture_->setToolTip(layout_.Scale < 1.0 ? sizeText + " · 1 키나 클릭: 실제 크기로 보기"
                                           : QString());
  ShowPicture();
  winId();  // creates the native window, so that its frame can be asked for
  FitOuterSize();
}

void PreviewWindow::ToggleActualSize() {
  if (layout_.Scale >= 1.0) return;  // the picture is shown at its own size already
  actualSize_ = !actualSize_;
  ShowPicture();
}

// Scaled to fit, the picture fills its place; at its actual size it scrolls there. The actual
// pixels are put in a pixmap only when they are asked for.
void PreviewWindow::ShowPicture() {
  if (layout_.Scale < 1.0 && !actualSize_) {
    picture_->setPixmap(ScaledPixmap(canvasImage_, layout_.Picture.size()));
  } else {
    if (actualPixmap_.isNull()) actualPixmap_ = QPixmap::fromImage(canvasImage_);
    picture_->setPixmap(actualPixmap_);
  }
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
