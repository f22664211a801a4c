/*
 * Gives the window tests their files, their main window and their user input. Files and pictures
 * are made under the fixture's Path, and a failure to make one throws. The main window is made
 * once on demand, and drops and key presses are sent to its list as Qt events. A run is awaited by
 * processing events until the window reports its end.
 */
#include "WindowFixture.h"

#include <QColor>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "app/FileListBox.h"

namespace framara::app::testing {

void WindowTest::WriteFile(const QString& name, const QByteArray& content) const {
  QFile file(Path(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
    throw std::runtime_error("cannot write the fixture " + name.toStdString());
  }
}

// A file that cannot be opened reads as empty, so the result does not tell a missing file from an
// empty one.
QByteArray WindowTest::ReadFile(const QString& name) const {
  QFile file(Path(name));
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

// The settings file and the scripted answers that start-up should see must be in place before the
// first call; later calls return the same window.
MainWindow& WindowTest::Window() {
  if (!window_) window_ = std::make_unique<MainWindow>(dialogs_, SettingsPath());
  return *window_;
}

}  // namespace framara::app::testing

namespace framara::app::testing {

bool WindowTest::DropOntoList(const QStringList& paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  data.setUrls(urls);
  auto* list = Find<FileListBox>(Window(), "LMDListBox1");
  const QPoint inside = list->viewport()->rect().center();
  QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(list->viewport(), &enter);
  // A refused drag gets no drop, as with a real one, and the caller learns of it by false.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(list->viewport(), &drop);
  return true;
}

void WindowTest::PressDelete() {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QCoreApplication::sendEvent(Find<QWidget>(Window(), "LMDListBox1"), &press);
}

void WindowTest::AwaitRunEnd() {
  // Far beyond any run of the tests, even under a sanitizer: only a hang reaches it.
  QDeadlineTimer hang(std::chrono::minutes(2));
  QTimer wake;  // the waits below end at least this often, to look at the deadline
  wake.start(50);
  while (Window().IsRunning() && !hang.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  // The assertion leaves just this function, so a caller carries on after a hang unless it checks
  // for the failure.
  ASSERT_FALSE(Window().IsRunning()) << "the run did not end";
}

}  // namespace framara::app::testing
