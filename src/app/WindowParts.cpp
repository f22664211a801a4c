#include "app/WindowParts.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <algorithm>

#include "text/FontFamily.h"

namespace framara::app {
namespace {

// Keeps a label's enabled state that of the field it is watching.
class EnabledFollower : public QObject {
 public:
  EnabledFollower(QLabel& label, QWidget& field) : QObject(&label), label_(label), field_(field) {
    field.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &field_ && event->type() == QEvent::EnabledChange) {
      label_.setEnabled(field_.isEnabled());
    }
    return false;
  }

 private:
  QLabel& label_;
  QWidget& field_;
};

}  // namespace

QFont InterfaceFont() {
  // Looked up once: every window and dialog asks for it.
  static const QString family = QString::fromStdString(
      MatchedFontFamily(kInterfaceFontPattern, kInterfacePixelSize).value_or(std::string()));
  QFont font;
  if (!family.isEmpty()) font.setFamily(family);
  font.setPixelSize(kInterfacePixelSize);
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

QLabel* FieldCaption(const QString& text, QWidget* field) {
  auto* caption = new QLabel(text);
  caption->setEnabled(field->isEnabled());
  new EnabledFollower(*caption, *field);
  return caption;
}

MiddleElidedLabel::MiddleElidedLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  // The label is as wide as its place in the window, never wider for a long text.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void MiddleElidedLabel::ShowText(const QString& text, bool withTooltip) {
  setText(text);
  setToolTip(withTooltip ? text : QString());
}

QString MiddleElidedLabel::ShownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void MiddleElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(),
                        QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), ShownText(), foregroundRole());
}

}  // namespace framara::app
