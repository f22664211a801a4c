#pragma once

#include <QDialog>
#include <QMargins>
#include <QRect>
#include <QSize>

namespace framara {
class TPixelBuffer;
}

namespace framara::app {

// Where the preview window puts things for a canvas: its outer size (frame and caption bar
// included), the picture in the client area, and the close button.
struct PreviewLayout {
  QSize Outer;
  QRect Picture;
  QRect CloseButton;
};
PreviewLayout PreviewLayoutFor(QSize canvas);

// The client size that gives a window of `outer` size with that frame around it.
QSize ClientSizeWithin(QSize outer, QMargins frame);

// The preview of one framed canvas: a fixed-size dialog owned by the main window, the
// canvas unscaled at (10, 10) and a close button. Closing it by the button or the close box
// ends the preview.
class PreviewWindow : public QDialog {
 public:
  PreviewWindow(const TPixelBuffer& canvas, QWidget* owner);

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // The frame's thickness is known once the window exists (on some desktops only once it is
  // on the screen), so the client size is fitted again when the window appears or moves.
  void FitOuterSize();

  QSize outer_;
};

}  // namespace framara::app
