#include "app/WindowParts.h"

#include <QStringList>

namespace framara::app {

QFont InterfaceFont() {
  QFont font;
  font.setFamilies({"Gulim", "NanumGothic", "Noto Sans CJK KR"});
  font.setPixelSize(12);
  return font;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* widget : widgets) row->addWidget(widget);
  return row;
}

}  // namespace framara::app
