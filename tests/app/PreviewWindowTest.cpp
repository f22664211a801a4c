/*
 * Checks the preview's layout arithmetic on its own and then in real windows holding a small and a
 * large canvas. A canvas is filled with colours that depend on position and moved into the window.
 * Reading pixels back from the shown pixmap then reveals scaling, mirroring or swapped channels.
 * The window tests rely on the same margins as the arithmetic, 25 pixels across and 80 down around
 * the picture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "WindowFixture.h"
#include "app/PreviewWindow.h"
#include "app/WindowParts.h"
#include "imaging/PixelBuffer.h"

namespace framara::app {
namespace {

using testing::Find;

TEST(PreviewWindowTest, LayoutFollowsTheCanvasSizeAndFitsTheScreen) {
  struct Case {
    const char* name;
    QSize canvas;
    QSize available;
    QSize outer;
    QSize shown;
    QRect button;
  };
  const QSize wide(1600, 1000);
  // The outer size is the picture plus 25 x 80, and the button's left edge is half the outer
  // width, rounded down, minus 40: 655 / 2 = 327 gives 287. An empty canvas gives 12 - 40 = -28.
  // In the panorama 1575 / 8000 scales the height of 1000 to 196.875, rounded to 197.
  const Case cases[] = {
      {"even outer width", {654, 514}, wide, {679, 594}, {654, 514}, {299, 534, 80, 22}},
      {"odd outer width truncates its half",
       {630, 400},
       wide,
       {655, 480},
       {630, 400},
       {287, 420, 80, 22}},
      {"empty canvas", {0, 0}, wide, {25, 80}, {0, 0}, {-28, 20, 80, 22}},
      {"exactly the free area", {1575, 920}, wide, {1600, 1000}, {1575, 920}, {760, 940, 80, 22}},
      // 4000 x 3000 framed to 4032 x 3088 on 1600 x 970: the height decides, 890 / 3088.
      {"large photo on a small screen",
       {4032, 3088},
       {1600, 970},
       {1187, 970},
       {1162, 890},
       {553, 910, 80, 22}},
      {"a wide panorama: the width decides",
       {8000, 1000},
       {1600, 970},
       {1600, 277},
       {1575, 197},
       {760, 217, 80, 22}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    PreviewLayout layout = PreviewLayoutFor(row.canvas, row.available);
    EXPECT_EQ(layout.Outer, row.outer);
    EXPECT_EQ(layout.Picture, QRect(QPoint(10, 10), row.shown));
    EXPECT_EQ(layout.CloseButton, row.button);
    EXPECT_LE(layout.Outer.width(), row.available.width());
    EXPECT_LE(layout.Outer.height(), row.available.height());
  }
  // Takes the frame's margins off the outer size: 679 - 4 - 4 = 671 and 594 - 26 - 4 = 564.
  EXPECT_EQ(ClientSizeWithin({679, 594}, QMargins(4, 26, 4, 4)), QSize(671, 564));
}

TEST(PreviewWindowTest, ShowsTheCanvasUnscaledAndClosesByItsButton) {
  TPixelBuffer canvas(30, 20);
  for (int y = 0; y < canvas.Height; ++y) {
    auto* pixel = reinterpret_cast<TPixel*>(canvas.Rows[y]);
    // Each position gets its own colour, and the largest values, 29 * 8 = 232 and 19 * 12 = 228,
    // still fit a byte. Pixel (5, 3) becomes (40, 36, 77).
    for (int x = 0; x < canvas.Width; ++x) pixel[x] = FRGB(x * 8, y * 12, 77);
  }
  PreviewWindow window(nullptr);
  // The canvas is moved into the window and must not be used here afterwards.
  window.ShowCanvas(std::move(canvas));
  EXPECT_EQ(window.windowTitle(), "미리보기");
  window.show();
  EXPECT_EQ(window.frameGeometry().size(), QSize(55, 100));  // the frame included

  auto* picture = Find<QLabel>(window, "Picture");
  EXPECT_EQ(Find<QWidget>(window, "PictureArea")->geometry(), QRect(10, 10, 30, 20));
  QImage shown = picture->pixmap().toImage();
  ASSERT_EQ(shown.size(), QSize(30, 20));
  EXPECT_EQ(QColor(shown.pixel(5, 3)), QColor(40, 36, 77));
  EXPECT_EQ(QColor(shown.pixel(29, 19)), QColor(232, 228, 77));

  auto* close = Find<QPushButton>(window, "CloseButton");
  EXPECT_EQ(close->text(), "닫기(&C)");
  // Half of 55 is 27, so the button starts at -13: it is wider than this small window.
  EXPECT_EQ(close->geometry(), QRect(27 - 40, 40, 80, 22));
  close->click();
  EXPECT_FALSE(window.isVisible());
}

// On the offscreen screen of 800 x 600 a canvas of 4000 x 3000 is shown scaled to fit; the
// key 1 shows its actual pixels in the same place, scrollable, and switches back.
TEST(PreviewWindowTest, ALargeCanvasIsScaledToTheScreenAndShownAtActualSizeOnRequest) {
  // Red on the left half, blue on the right.
  TPixelBuffer canvas(4000, 3000);
  for (int y = 0; y < canvas.Height; ++y) {
    auto* pixel = reinterpret_cast<TPixel*>(canvas.Rows[y]);
    for (int x = 0; x < canvas.Width; ++x) {
      pixel[x] = x < 2000 ? FRGB(200, 10, 30) : FRGB(10, 20, 230);
    }
  }
  PreviewWindow window(nullptr);
  window.ShowCanvas(std::move(canvas));
  window.show();
  const QRect available = AvailableScreenArea(window);
  EXPECT_TRUE(available.contains(window.frameGeometry())) << window.frameGeometry().width();
  auto* picture = Find<QLabel>(window, "Picture");
  auto* area = Find<QWidget>(window, "PictureArea");
  // The label's pixmap fills the picture area exactly, so at this size there is nothing to scroll.
  EXPECT_EQ(picture->pixmap().size(), area->size());
  EXPECT_LT(area->width(), 4000);
  EXPECT_EQ(Find<QLabel>(window, "PictureSize")->toolTip(), "4000 × 3000");
  const QImage scaled = picture->pixmap().toImage();
  // Samples a quarter and three quarters across, well away from the seam, where scaling may blend
  // the two colours.
  EXPECT_EQ(QColor(scaled.pixel(scaled.width() / 4, scaled.height() / 2)), QColor(200, 10, 30));
  EXPECT_EQ(QColor(scaled.pixel(scaled.width() * 3 / 4, 0)), QColor(10, 20, 230));

  // Sent directly to the window, so the key works here without focus. The same event object serves
  // for switching back.
  QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
  QApplication::sendEvent(&window, &one);
  EXPECT_TRUE(window.ShowsActualSize());
  EXPECT_EQ(picture->pixmap().size(), QSize(4000, 3000));
  const QImage actual = picture->pixmap().toImage();
  // Columns 1999 and 2000 lie on either side of the seam; a sharp change between them shows that
  // the pixels are unscaled.
  EXPECT_EQ(QColor(actual.pixel(1999, 2999)), QColor(200, 10, 30));
  EXPECT_EQ(QColor(actual.pixel(2000, 0)), QColor(10, 20, 230));
  QApplication::sendEvent(&window, &one);
  EXPECT_FALSE(window.ShowsActualSize());
  EXPECT_EQ(picture->pixmap().size(), area->size());
}

}  // namespace
}  // namespace framara::app
