#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "WindowFixture.h"
#include "app/PreviewWindow.h"
#include "imaging/PixelBuffer.h"

namespace framara::app {
namespace {

using testing::Find;

TEST(PreviewWindowTest, LayoutFollowsTheCanvasSize) {
  struct Case {
    const char* name;
    QSize canvas;
    QSize outer;
    QRect button;
  };
  const Case cases[] = {
      {"even outer width", {654, 514}, {679, 594}, {299, 534, 80, 22}},
      {"odd outer width truncates its half", {630, 400}, {655, 480}, {287, 420, 80, 22}},
      {"empty canvas", {0, 0}, {25, 80}, {-28, 20, 80, 22}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    PreviewLayout layout = PreviewLayoutFor(row.canvas);
    EXPECT_EQ(layout.Outer, row.outer);
    EXPECT_EQ(layout.Picture, QRect(QPoint(10, 10), row.canvas));
    EXPECT_EQ(layout.CloseButton, row.button);
  }
  EXPECT_EQ(ClientSizeWithin({679, 594}, QMargins(4, 26, 4, 4)), QSize(671, 564));
}

TEST(PreviewWindowTest, ShowsTheCanvasUnscaledAndClosesByItsButton) {
  TPixelBuffer canvas(30, 20);
  for (int y = 0; y < canvas.Height; ++y) {
    auto* pixel = reinterpret_cast<TPixel*>(canvas.Rows[y]);
    for (int x = 0; x < canvas.Width; ++x) pixel[x] = FRGB(x * 8, y * 12, 77);
  }
  PreviewWindow window(canvas, nullptr);
  EXPECT_EQ(window.windowTitle(), "미리보기");
  window.show();
  EXPECT_EQ(window.frameGeometry().size(), QSize(55, 100));  // the frame included

  auto* picture = Find<QLabel>(window, "Picture");
  EXPECT_EQ(picture->geometry(), QRect(10, 10, 30, 20));
  QImage shown = picture->pixmap().toImage();
  ASSERT_EQ(shown.size(), QSize(30, 20));
  EXPECT_EQ(QColor(shown.pixel(5, 3)), QColor(40, 36, 77));
  EXPECT_EQ(QColor(shown.pixel(29, 19)), QColor(232, 228, 77));

  auto* close = Find<QPushButton>(window, "CloseButton");
  EXPECT_EQ(close->text(), "닫기(&C)");
  EXPECT_EQ(close->geometry(), QRect(27 - 40, 40, 80, 22));
  close->click();
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace framara::app
