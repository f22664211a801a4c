#include "app/PictureThumbnail.h"

#include <QImageIOHandler>
#include <QImageReader>
#include <QPixmap>
#include <QtConcurrentRun>

namespace framara::app {

QImage ThumbnailImage(const QString& path, QSize box) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize stored = reader.size();
  if (!stored.isValid()) return {};
  // The scaled size applies to the stored picture, before it is turned upright.
  const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
  const QSize fitted =
      stored.scaled(turned ? box.transposed() : box, Qt::KeepAspectRatio).expandedTo({1, 1});
  // The JPEG reader decodes at a fraction of the size for a scaled size (DCT scaling), so
  // the full-size pixels are never made.
  if (fitted.width() < stored.width()) reader.setScaledSize(fitted);
  return reader.read();
}

PictureThumbnail::PictureThumbnail(QWidget* parent) : QLabel(parent) {
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setFixedSize(kBox + QSize(2 * frameWidth(), 2 * frameWidth()));
  setAlignment(Qt::AlignCenter);
  connect(&reading_, &QFutureWatcher<QImage>::finished, this, [this] {
    if (readingPath_ != path_) return;  // read for a path shown no more
    setPixmap(QPixmap::fromImage(reading_.result()));
    emit PictureShown();
  });
}

void PictureThumbnail::ShowPicture(const QString& path) {
  if (path == path_) return;
  path_ = path;
  // Nothing is shown meanwhile, so a picture never stands beside another file's path. A
  // reading still going on for an earlier path is no longer watched, or, for an empty path,
  // not shown when it ends.
  clear();
  if (path.isEmpty()) return;
  readingPath_ = path;
  reading_.setFuture(QtConcurrent::run(&readers_, ThumbnailImage, path, kBox));
}

}  // namespace framara::app
