#include "frontend/StartUpSettings.h"

#include <exception>
#include <string>

#include "imaging/PixelBuffer.h"
#include "text/BmpReader.h"

namespace framara {

settings::MainSettings StartUpSettings(const settings::MainSettings& loaded,
                                       MessageSink& messages) {
  settings::MainSettings shown = settings::ClampedToControls(loaded);
  if (shown.SignatureFile.empty()) return shown;
  try {
    shown.BottomSpace = std::to_string(ReadBmpFile(shown.SignatureFile).Height);
    shown.BottomSpaceOn = true;
  } catch (const std::exception&) {
    messages.ShowMessage("서명파일을 열 수 없습니다. 경로를 확인하세요.", "Framara");
  }
  return shown;
}

}  // namespace framara
