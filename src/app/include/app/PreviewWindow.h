#pragma once

#include <QDialog>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;

namespace framara {
class TPixelBuffer;
}

namespace framara::app {

// Where the preview window puts things for a canvas on a screen whose free area is
// `available`: its outer size (frame and caption bar included), the picture in the client
// area at the size it is shown, that size's share of the canvas, and the close button. A
// canvas that fits is shown as it is; a larger one is scaled down to fit.
struct PreviewLayout {
  QSize Outer;
  QRect Picture;
  QRect CloseButton;
  double Scale = 1.0;
};
PreviewLayout PreviewLayoutFor(QSize canvas, QSize available);

// The client size that gives a window of `outer` size with that frame around it.
QSize ClientSizeWithin(QSize outer, QMargins frame);

// The preview of a framed canvas: a fixed-size dialog owned by the main window, the canvas at
// (10, 10), its size in pixels beside the close button. A canvas larger than the screen is
// shown smoothly scaled to fit; the key 1 or a click on the picture switches to its actual
// pixels, scrollable, and back. Closing it by the button or the close box ends the preview.
// A new canvas shown in it takes the place of the last one, the window sized anew for it.
class PreviewWindow : public QDialog {
 public:
  explicit PreviewWindow(QWidget* owner);
  ~PreviewWindow() override;

  // Takes the canvas over and shows it.
  void ShowCanvas(TPixelBuffer canvas);

  bool ShowsActualSize() const { return actualSize_; }
  void ToggleActualSize();

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The frame's thickness is known once the window exists (on some desktops only once it is
  // on the screen), so the client size is fitted again when the window appears or moves.
  void FitOuterSize();
  void ShowPicture();

  PreviewLayout layout_;
  std::unique_ptr<TPixelBuffer> canvas_;
  QImage canvasImage_;    // the canvas's pixels, not a copy of them
  QPixmap actualPixmap_;  // the canvas at its actual size, made when first shown
  bool actualSize_ = false;
  QScrollArea* pictureArea_;
  QLabel* picture_;
  QLabel* pictureSize_;
  QPushButton* closeButton_;
};

}  // namespace framara::app
