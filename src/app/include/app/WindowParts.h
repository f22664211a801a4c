#pragma once

#include <QFont>
#include <QHBoxLayout>
#include <QMargins>
#include <QRect>
#include <initializer_list>
#include <string>

namespace framara::app {

// The font of every window: a Korean gothic face at 12 pixels, the first one installed of
// "Gulim", "NanumGothic" and "Noto Sans CJK KR".
QFont InterfaceFont();

// The texts of the settings, the run and the file system are UTF-8.
inline QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

// The client geometry of a window whose frame (of `frame` thickness) is to lie within
// `available`: the client size `wanted`, shrunk where it does not fit, with the frame's
// top-left corner at `frameTopLeft`, or moved just enough to lie inside.
QRect FittedClientGeometry(QSize wanted, QPoint frameTopLeft, QMargins frame, QRect available);

// The area of the screen `window` is on (or of the primary screen) that windows may take.
QRect AvailableScreenArea(const QWidget& window);

// A row of controls side by side, in the given order.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets);

}  // namespace framara::app
