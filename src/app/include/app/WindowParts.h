#pragma once

#include <QFont>
#include <QHBoxLayout>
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

// A row of controls side by side, in the given order.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets);

}  // namespace framara::app
