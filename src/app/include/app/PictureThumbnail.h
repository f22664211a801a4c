#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QLabel>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace framara::app {

// The picture of `path` made small enough to fit `box`, upright, never enlarged: read from a
// scaled decode, so that even a camera-sized JPEG takes milliseconds. A null image when the
// file cannot be read as a picture.
QImage ThumbnailImage(const QString& path, QSize box);

// A small framed view of one picture file beside the file list; empty when there is none or
// it cannot be read. The picture is read on a worker thread, so the window never waits for
// it; when several are asked for in quick succession, the last one asked for is shown.
class PictureThumbnail : public QLabel {
  Q_OBJECT

 public:
  static constexpr QSize kBox{96, 72};

  explicit PictureThumbnail(QWidget* parent = nullptr);

  // Shows the picture of `path` once it is read, or nothing for an empty path. The same path
  // again keeps the picture shown without reading the file anew.
  void ShowPicture(const QString& path);
  const QString& PicturePath() const { return path_; }

 signals:
  // The picture of PicturePath() is shown now, or nothing where it could not be read.
  void PictureShown();

 private:
  QString path_;
  // The readings run on a pool of the thumbnail's own, which waits for them when the thumbnail
  // goes: none outlives the window (and the application) it reads for.
  QThreadPool readers_;
  QFutureWatcher<QImage> reading_;
  QString readingPath_;  // the path of the reading watched
};

}  // namespace framara::app
