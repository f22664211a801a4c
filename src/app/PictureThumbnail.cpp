#include "app/PictureThumbnail.h"

#include <QFile>
#include <QPixmap>
#include <QtConcurrentRun>
#include <exception>

#include "pipeline/PreviewSource.h"

namespace framara::app {

// The picture comes from the run's own reduced-scale decode and resampler.
QImage ThumbnailImage(const QString& path, QSize box) {
  try {
    const TPixelBuffer picture =
        FittedPicture(QFile::encodeName(path).toStdString(), {box.width(), box.height()});
    return QImage(picture.PixelData, picture.Width, picture.Height, picture.RowStride,
                  QImage::Format_BGR888)
        .copy();
  } catch (const std::exception&) {
    return {};
  }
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
