#pragma once

#include <QColor>
#include <QFrame>

#include "pipeline/ConversionOptions.h"

namespace framara::app {

QColor ToQColor(Colour colour);
Colour FromQColor(const QColor& colour);

// A small sunken panel whose only content is its colour.
class ColourSwatch : public QFrame {
  Q_OBJECT

 public:
  explicit ColourSwatch(QWidget* parent = nullptr);

  Colour colour() const { return colour_; }
  // Only the 24 colour bits count: a hand-edited value beyond them is shown and kept without
  // its high byte.
  void setColour(Colour colour);

 private:
  Colour colour_ = 0;
};

}  // namespace framara::app
