/*
 * Converts between QColor and the packed Colour value, and shows one such colour as a sunken,
 * filled panel.
 */
#include "app/ColourSwatch.h"

#include <QPalette>

namespace framara::app {

// Red is the lowest byte: 0x784626 gives red 0x26 = 38, green 0x46 = 70 and blue 0x78 = 120.
QColor ToQColor(Colour colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

Colour FromQColor(const QColor& colour) {
  return static_cast<Colour>(colour.red()) | static_cast<Colour>(colour.green()) << 8 |
         static_cast<Colour>(colour.blue()) << 16;
}

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Without this the palette's window colour, which setColour changes, would not be painted.
  setAutoFillBackground(true);
  setColour(0);
}

void ColourSwatch::setColour(Colour colour) {
  // Keeps the three colour bytes only, so colour() gives back what is shown.
  colour_ = colour & 0xFFFFFF;
  QPalette swatch = palette();
  swatch.setColor(QPalette::Window, ToQColor(colour_));
  setPalette(swatch);
}

}  // namespace framara::app
