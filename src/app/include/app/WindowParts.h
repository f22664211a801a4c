#pragma once

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMargins>
#include <QRect>
#include <initializer_list>
#include <string>

namespace framara::app {

inline constexpr const char* kInterfaceFontPattern = "sans-serif:lang=ko";
inline constexpr int kInterfacePixelSize = 12;
// The font of every window: the system's Korean sans-serif face, the family fontconfig matches
// for kInterfaceFontPattern, at 12 pixels; Qt's default family when fontconfig matches none.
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

// A label that is greyed whenever `field` is disabled, as the field is: the caption or unit
// written beside a field.
QLabel* FieldCaption(const QString& text, QWidget* field);

// A one-line plain text label that takes the width it is given: a text too long for it is
// shown cut in the middle, so that its beginning and its end (a path's folder and file name)
// stay in view, and the whole text is its tooltip. text() is always the whole text.
class MiddleElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit MiddleElidedLabel(QWidget* parent = nullptr);

  // Shows `text`, with the whole text as the tooltip when `withTooltip`.
  void ShowText(const QString& text, bool withTooltip);
  // The text as it is drawn at the label's width.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace framara::app
