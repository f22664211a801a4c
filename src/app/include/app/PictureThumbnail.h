#pragma once

#include <QImage>
#include <QLabel>
#include <QSize>
#include <QString>

namespace framara::app {

// The picture of `path` made small enough to fit `box`, upright, never enlarged: read from a
// scaled decode, so that even a camera-sized JPEG takes milliseconds. A null image when the
// file cannot be read as a picture.
QImage ThumbnailImage(const QString& path, QSize box);

// A small framed view of one picture file beside the file list; empty when there is none or
// it cannot be read.
class PictureThumbnail : public QLabel {
  Q_OBJECT

 public:
  static constexpr QSize kBox{96, 72};

  explicit PictureThumbnail(QWidget* parent = nullptr);

  // Shows the picture of `path`, or nothing for an empty path. The same path again keeps the
  // picture shown without reading the file anew.
  void ShowPicture(const QString& path);
  const QString& PicturePath() const { return path_; }

 private:
  QString path_;
};

}  // namespace framara::app
