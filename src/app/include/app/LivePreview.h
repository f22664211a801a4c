#pragma once

#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "imaging/PixelBuffer.h"
#include "pipeline/ConversionOptions.h"
#include "pipeline/PreviewSource.h"
#include "text/CaptionFont.h"

namespace framara::app {

class MainWindow;
class PreviewWindow;

// The preview window beside the main window, kept open while the user works: whenever an
// option that changes the pixels changes, the held picture is framed again under the
// controls as they are then and shown in the same window. The changes of a short moment are
// framed once. An option that cannot be read (a width field left empty, a signature that is
// no bitmap) keeps the last picture shown, without a message. Closing the window lets the
// picture go.
class LivePreview : public QObject {
 public:
  // How long the preview waits after a change for the next one before it frames.
  static constexpr int kSettleMilliseconds = 40;

  LivePreview(MainWindow& owner, std::string settingsPath);
  ~LivePreview() override;

  // Shows the source's canvas in the window, opened or raised, and keeps the source.
  void Show(std::unique_ptr<PreviewSource> source, TPixelBuffer canvas);
  // An option changed: the picture is framed again once the changes settle.
  void OptionsChanged();
  // The advanced settings were saved: they are read again, and the picture framed again
  // under them once the changes settle.
  void AdvancedSettingsSaved();
  // Frames the picture again at once; nothing while the window is closed.
  void Reframe();

  bool IsOpen() const;
  // The window of the open preview; none once it is closed.
  PreviewWindow* Window() const { return window_; }

 private:
  const TPixelBuffer* Signature(const std::string& path);

  MainWindow& owner_;
  std::string settingsPath_;
  std::unique_ptr<PreviewSource> source_;
  // The advanced options of the settings file, read when the preview opens and when the
  // advanced settings are saved: they change at no other time.
  AdvancedOptions advanced_;
  PreviewWindow* window_ = nullptr;
  QTimer settle_;
  // The signature last read, with the path it was read from.
  std::string signaturePath_;
  std::optional<TPixelBuffer> signature_;
  CaptionFont font_;
};

}  // namespace framara::app
