/*
 * Turns stored settings into the options a run takes. The main settings are copied field by field,
 * while the advanced ones have their choice texts converted to enum values by position in the
 * key's list of choices. RunOptionsNow then joins both parts with the worker count and the current
 * date.
 */
#include "frontend/RunOptions.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <utility>

#include "settings/SettingKeys.h"

namespace framara {
namespace {

// The texts of the keys with choices; any other text reads as the default, as the key
// table says.
OutputColour OutputColourOf(const std::string& text) {
  const std::optional<std::size_t> index =
      settings::ChoiceIndex(settings::kOutputColourChoices, text);
  // An empty optional equals no index, so an unknown text falls to Keep together with the
  // remaining choices. The 1 is a position in kOutputColourChoices: reordering that list changes
  // what a stored text means here.
  return index == std::size_t{1} ? OutputColour::Srgb : OutputColour::Keep;
}

HuffmanTables HuffmanTablesOf(const std::string& text) {
  const std::optional<std::size_t> index = settings::ChoiceIndex(settings::kOptimizeChoices, text);
  // Positions 1 and 2 of kOptimizeChoices have tables of their own; position 0 and an unknown text
  // both end at BySize.
  if (index == std::size_t{1}) return HuffmanTables::Standard;
  if (index == std::size_t{2}) return HuffmanTables::Optimised;
  return HuffmanTables::BySize;
}

RunDate LocalDateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become the year 2024 and month 1;
  // tm_mday already starts at 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace

ResizeFilter ResizeFilterOf(const std::string& text) {
  const std::optional<std::size_t> index =
      settings::ChoiceIndex(settings::kResizeFilterChoices, text);
  return index == std::size_t{1} ? ResizeFilter::Bilinear : ResizeFilter::Lanczos;
}

ControlValues ControlValuesOf(const settings::MainSettings& shown, std::string outputDirectory) {
  ControlValues values;
  values.OutputDirectory = std::move(outputDirectory);
  values.UseInnerBorder = shown.InnerBorderOn;
  values.InnerBorderText = shown.InnerBorder;
  values.InnerColor = shown.InnerColour;
  values.UseMidBorder = shown.MidBorderOn;
  values.MidBorderText = shown.MidBorder;
  values.MidColor = shown.MidColour;
  values.UseOuterBorder = shown.OuterBorderOn;
  values.OuterBorderText = shown.OuterBorder;
  values.OuterColor = shown.OuterColour;
  values.UseBottomSpace = shown.BottomSpaceOn;
  values.BottomSpaceText = shown.BottomSpace;
  values.BottomColor = shown.BottomColour;
  values.SignatureFile = shown.SignatureFile;
  values.LeftAlign = shown.LeftAlign;
  // With the bottom margin off the run gets false, while the stored switch in `shown` keeps its
  // own state.
  values.WriteExif = shown.WriteExif && shown.BottomSpaceOn;
  values.UseAutoResize = shown.UseAutoResize;
  values.FixedWidthText = shown.FixedWidth;
  values.NoUpscale = shown.NoUpscale;
  values.PortraitByHeight = shown.PortraitByHeight;
  values.SharpenBeforeResize = shown.SharpenBeforeResize;
  values.GaussianBlurAfterResize = shown.GaussianBlurAfterResize;
  values.EmbossAfterResize = shown.EmbossAfterResize;
  values.InvertAfterResize = shown.InvertAfterResize;
  // These three are passed on without a range check, so `shown` has to hold values already in
  // range.
  values.SharpLevel = shown.SharpLevel;
  values.BlurLevel = shown.BlurLevel;
  values.Quality = shown.Quality;
  return values;
}

AdvancedOptions AdvancedOptionsOf(const settings::ConfigSettings& config) {
  // Designated initialisers must keep the order in which AdvancedOptions declares its fields.
  // SharpenAfterResize is limited here, so a stored 150 runs as 100 and -5 as 0; MemoryMb passes
  // as read.
  return {.Grayscale = config.Grayscale,
          .AutoCreateHtml = config.AutoCreateHtml,
          .AutoSrcUrl = config.AutoSrcUrl,
          .Overwrite = config.Overwrite,
          .BatchFilenameConversion = config.BatchFilenameConversion,
          .Prefix = config.Prefix,
          .SelIndex = config.NumberingStyle,
          .AutoRotate = config.AutoRotate,
          .KeepIcc = config.KeepIcc,
          .Chroma = config.Chroma,
          .KeepExif = config.KeepExif,
          .Filter = ResizeFilterOf(config.ResizeFilter),
          .SharpenAfterResize = std::clamp(config.SharpenAfterResize, 0, 100),
          .MemoryMb = config.MemoryMb,
          .OutputColours = OutputColourOf(config.OutputColour),
          .Tables = HuffmanTablesOf(config.Optimize),
          .Progressive = config.Progressive};
}

RunOptions RunOptionsNow(ControlValues controls, AdvancedOptions advanced, int workers) {
  // The date is fixed at this call, so these options keep it even when the run passes midnight.
  return {std::move(controls), std::move(advanced), LocalDateNow(), workers};
}

AdvancedOptions AdvancedOptionsOfFile(const std::string& settingsPath) {
  return AdvancedOptionsOf(settings::LoadConfigSettings(settings::IniFile(settingsPath)));
}

}  // namespace framara
