/*
 * Puts the files, pictures and folders of a window test below the fixture's temporary folder and
 * hands out its one main window. Failed writes throw, which ends the test at that point.
 */
#include "WindowFixture.h"

#include <QColor>
#include <QFile>

namespace framara::app::testing {

void WindowTest::WriteFile(const QString& name, const QByteArray& content) const {
  QFile file(Path(name));
  // A short write counts as a failure too, since write() returns the number of bytes taken, or -1.
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
    throw std::runtime_error("cannot write the fixture " + name.toStdString());
  }
}

QByteArray WindowTest::ReadFile(const QString& name) const {
  QFile file(Path(name));
  // A file that cannot be opened reads as empty, so callers cannot tell it from an empty one.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QString WindowTest::MakePicture(const QString& name, int width, int height,
                                const char* format) const {
  QImage picture(width, height, QImage::Format_RGB888);
  picture.fill(QColor(200, 120, 40));
  QString path = Path(name);
  if (!picture.save(path, format)) throw std::runtime_error("cannot make " + name.toStdString());
  return path;
}

QString WindowTest::MakeFolder(const QString& name) const {
  if (!QDir(Path(".")).mkpath(name)) throw std::runtime_error("cannot make " + name.toStdString());
  return Path(name);
}

MainWindow& WindowTest::Window() {
  // The window is made on the first call, so settings meant for its creation have to be written
  // before that.
  if (!window_) window_ = std::make_unique<MainWindow>(dialogs_, SettingsPath());
  return *window_;
}

}  // namespace framara::app::testing
