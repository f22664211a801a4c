#include "app/WindowParts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <algorithm>

namespace framara::app {

QFont InterfaceFont() {
  QFont font;
  font.setFamilies({"Gulim", "NanumGothic", "Noto Sans CJK KR"});
  font.setPixelSize(12);
  return font;
}

QRect FittedClientGeometry(QSize wanted, QPoint frameTopLeft, QMargins frame, QRect available) {
  const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
  const QSize client = wanted.boundedTo(available.size() - frameSize).expandedTo(QSize(1, 1));
  const QSize outer = client + frameSize;
  // Pushed inside from the right and bottom first, so that the top-left corner, with the
  // caption bar and its buttons, is never off the screen.
  const int left =
      std::max(available.left(), std::min(frameTopLeft.x(), available.right() + 1 - outer.width()));
  const int top = std::max(available.top(),
                           std::min(frameTopLeft.y(), available.bottom() + 1 - outer.height()));
  return QRect(QPoint(left + frame.left(), top + frame.top()), client);
}

QRect AvailableScreenArea(const QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* widget : widgets) row->addWidget(widget);
  return row;
}

}  // namespace framara::app
