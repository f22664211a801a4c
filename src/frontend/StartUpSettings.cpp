/*
 * Prepares loaded settings for display by clamping a copy and then letting a readable signature
 * bitmap override the bottom margin.
 */
#include "frontend/StartUpSettings.h"

#include <exception>
#include <string>

#include "common/UserError.h"
#include "imaging/PixelBuffer.h"
#include "text/BmpReader.h"

namespace framara {

settings::MainSettings StartUpSettings(const settings::MainSettings& loaded,
                                       MessageSink& messages) {
  settings::MainSettings shown = settings::ClampedToControls(loaded);
  if (shown.SignatureFile.empty()) return shown;
  try {
    // The read comes before either assignment, so a throw leaves both margin fields untouched. A
    // bitmap 80 rows high gives "80", replacing whatever margin was loaded.
    shown.BottomSpace = std::to_string(ReadBmpFile(shown.SignatureFile).Height);
    shown.BottomSpaceOn = true;
  } catch (const std::exception&) {
    messages.ShowMessage(FormatMessage(Message::CannotOpenSignature), "Framara");
  }
  return shown;
}

}  // namespace framara
