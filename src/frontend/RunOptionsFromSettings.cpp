/*
 * Maps settings records to a run's option structs by copying fields one to one, with no parsing,
 * range checks or combined switches. Both functions are pure: they depend only on their arguments
 * and keep no state.
 */
#include "frontend/RunOptionsFromSettings.h"

#include <utility>

namespace framara {

ControlValues ControlValuesOf(const settings::MainSettings& shown, std::string outputDirectory) {
  ControlValues values;
  values.OutputDirectory = std::move(outputDirectory);
  values.UseInnerBorder = shown.InnerBorderOn;
  values.InnerBorderText = shown.InnerBorder;
  // The numbered colours run from the inside out: Color1 inner, Color2 mid, Color3 outer, and
  // Color4 for the bottom space. Swapping two would still compile but paint the wrong border.
  values.InnerColor = shown.Color1;
  values.UseMidBorder = shown.MidBorderOn;
  values.MidBorderText = shown.MidBorder;
  values.MidColor = shown.Color2;
  values.UseOuterBorder = shown.OuterBorderOn;
  values.OuterBorderText = shown.OuterBorder;
  values.OuterColor = shown.Color3;
  values.UseBottomSpace = shown.BottomSpaceOn;
  values.BottomSpaceText = shown.BottomSpace;
  values.BottomColor = shown.Color4;
  values.SignatureFile = shown.SignatureFile;
  values.LeftAlign = shown.LeftAlign;
  // Copied even when BottomSpaceOn is false, so a caller must combine the two itself.
  values.WriteExif = shown.WriteExif;
  values.UseAutoResize = shown.UseAutoResize;
  values.FixedWidthText = shown.FixedWidth;
  // Option1 and Option2 carry no hint of their meaning; these two lines tie them to NoUpscale and
  // PortraitByHeight.
  values.NoUpscale = shown.Option1;
  values.PortraitByHeight = shown.Option2;
  values.SharpenBeforeResize = shown.SharpenBeforeResize;
  values.GaussianBlurAfterResize = shown.GaussianBlurAfterResize;
  values.EmbossAfterResize = shown.EmbossAfterResize;
  values.InvertAfterResize = shown.InvertAfterResize;
  values.SharpLevel = shown.SharpLevel;
  values.BlurLevel = shown.BlurLevel;
  values.Quality = shown.Quality;
  return values;
}

AdvancedOptions AdvancedOptionsOf(const settings::ConfigSettings& config) {
  // Members of AdvancedOptions that are not named here keep their default initializers, or are
  // value-initialized if they have none.
  return {.Grayscale = config.Grayscale,
          .AutoCreateHtml = config.AutoCreateHtml,
          .AutoSrcUrl = config.AutoSrcUrl,
          .Overwrite = config.Overwrite,
          .BatchFilenameConversion = config.BatchFilenameConversion,
          .Prefix = config.Prefix,
          .SelIndex = config.SelIndex};
}

}  // namespace framara
