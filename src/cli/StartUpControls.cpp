#include "cli/StartUpControls.h"

#include <exception>

#include "frontend/RunOptionsFromSettings.h"
#include "imaging/PixelBuffer.h"
#include "text/BmpReader.h"

namespace framara::cli {

ControlValues StartUpControls(const settings::MainSettings& loaded,
                              const std::string& outputDirectory, MessageSink& messages) {
  const settings::MainSettings shown = settings::ClampedToControls(loaded);
  ControlValues controls = ControlValuesOf(shown, outputDirectory);
  if (!shown.SignatureFile.empty()) {
    try {
      controls.BottomSpaceText = std::to_string(ReadBmpFile(shown.SignatureFile).Height);
      controls.UseBottomSpace = true;
    } catch (const std::exception&) {
      messages.ShowMessage("서명파일을 열 수 없습니다. 경로를 확인하세요.", "Framara");
    }
  }
  // The camera line switch is disabled, and so does not count, while the margin is off.
  controls.WriteExif = shown.WriteExif && controls.UseBottomSpace;
  return controls;
}

}  // namespace framara::cli
