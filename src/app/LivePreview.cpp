#include "app/LivePreview.h"

#include <exception>

#include "app/MainWindow.h"
#include "app/PreviewWindow.h"
#include "frontend/RunOptions.h"
#include "text/BmpReader.h"

namespace framara::app {
namespace {

// What a framing done on its own has to say is not shown: the preview keeps its last picture.
class SilentMessages final : public MessageSink {
 public:
  void ShowMessage(const std::string&, const std::string&) override {}
};

}  // namespace

LivePreview::LivePreview(MainWindow& owner, std::string settingsPath)
    : QObject(&owner), owner_(owner), settingsPath_(std::move(settingsPath)) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMilliseconds);
  connect(&settle_, &QTimer::timeout, this, &LivePreview::Reframe);
}

LivePreview::~LivePreview() = default;

void LivePreview::Show(std::unique_ptr<PreviewSource> source, TPixelBuffer canvas) {
  source_ = std::move(source);
  advanced_ = AdvancedOptionsOfFile(settingsPath_);
  if (!window_) {
    window_ = new PreviewWindow(&owner_);
    // Closed, the window goes with its canvas and the picture is let go; the next preview
    // builds a window anew.
    connect(window_, &QDialog::finished, this, [this] {
      settle_.stop();
      source_.reset();
      window_->deleteLater();
      window_ = nullptr;
    });
  }
  window_->ShowCanvas(std::move(canvas));
  window_->show();
  window_->raise();
  window_->activateWindow();
}

bool LivePreview::IsOpen() const {
  return source_ && window_ && window_->isVisible();
}

void LivePreview::OptionsChanged() {
  if (IsOpen()) settle_.start();
}

void LivePreview::AdvancedSettingsSaved() {
  if (!IsOpen()) return;  // the preview reads them when it opens
  advanced_ = AdvancedOptionsOfFile(settingsPath_);
  settle_.start();
}

void LivePreview::Reframe() {
  if (!IsOpen()) return;
  try {
    const ConversionOptions options = PreviewOptions(owner_.ReadControls(), advanced_);
    SilentMessages messages;
    window_->ShowCanvas(source_->Frame(options, Signature(options.SignatureFile), font_, messages));
  } catch (const std::exception&) {
    // An option that cannot be read or framed: the last picture stays.
  }
}

// Read again only when its path changes; a path that reads no bitmap raises.
const TPixelBuffer* LivePreview::Signature(const std::string& path) {
  if (path.empty()) return nullptr;
  if (!signature_ || path != signaturePath_) {
    signature_.reset();
    signature_ = ReadBmpFile(path);
    signaturePath_ = path;
  }
  return &*signature_;
}

}  // namespace framara::app
