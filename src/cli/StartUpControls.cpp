#include "cli/StartUpControls.h"

#include <exception>

#include "imaging/PixelBuffer.h"
#include "pipeline/SignatureLoader.h"

namespace framara::cli {

ControlValues StartUpControls(const settings::MainSettings& loaded,
                              const std::string& outputDirectory, MessageSink& messages) {
  const settings::MainSettings shown = settings::ClampedToControls(loaded);
  ControlValues controls;
  controls.OutputDirectory = outputDirectory;
  controls.UseInnerBorder = shown.InnerBorderOn;
  controls.InnerBorderText = shown.InnerBorder;
  controls.InnerColor = shown.Color1;
  controls.UseMidBorder = shown.MidBorderOn;
  controls.MidBorderText = shown.MidBorder;
  controls.MidColor = shown.Color2;
  controls.UseOuterBorder = shown.OuterBorderOn;
  controls.OuterBorderText = shown.OuterBorder;
  controls.OuterColor = shown.Color3;
  controls.UseBottomSpace = shown.BottomSpaceOn;
  controls.BottomSpaceText = shown.BottomSpace;
  controls.BottomColor = shown.Color4;
  controls.SignatureFile = shown.SignatureFile;
  controls.LeftAlign = shown.LeftAlign;
  controls.UseAutoResize = shown.UseAutoResize;
  controls.FixedWidthText = shown.FixedWidth;
  controls.NoUpscale = shown.Option1;
  controls.PortraitByHeight = shown.Option2;
  controls.SharpenBeforeResize = shown.SharpenBeforeResize;
  controls.GaussianBlurAfterResize = shown.GaussianBlurAfterResize;
  controls.EmbossAfterResize = shown.EmbossAfterResize;
  controls.InvertAfterResize = shown.InvertAfterResize;
  controls.SharpLevel = shown.SharpLevel;
  controls.BlurLevel = shown.BlurLevel;
  controls.Quality = shown.Quality;
  if (!shown.SignatureFile.empty()) {
    try {
      controls.BottomSpaceText = std::to_string(LoadSignature(shown.SignatureFile).Height);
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
