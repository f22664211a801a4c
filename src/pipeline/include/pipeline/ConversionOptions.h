#pragma once

#include <cstdint>
#include <string>

namespace framara {

// A colour as the window's swatches and the settings file hold it: 0x00BBGGRR.
using Colour = std::uint32_t;

enum class RunMode { Run = 1, Preview = 2 };

struct RunDate {
  int Year = 0;
  int Month = 0;  // 1 to 12
  int Day = 0;
};

// What the window's option controls show at the moment the run asks. The five number fields
// are the texts of their edit fields: the run converts them when it needs them, so a text
// that is not a number fails the run at that moment.
struct ControlValues {
  std::string OutputDirectory;
  bool UseInnerBorder = true;
  std::string InnerBorderText = "1";
  Colour InnerColor = 0x000000;
  bool UseMidBorder = true;
  std::string MidBorderText = "5";
  Colour MidColor = 0xFFFFFF;
  bool UseOuterBorder = true;
  std::string OuterBorderText = "1";
  Colour OuterColor = 0x000000;
  bool UseBottomSpace = false;
  std::string BottomSpaceText = "20";
  Colour BottomColor = 0xFFFFFF;
  std::string SignatureFile;
  bool LeftAlign = false;
  bool WriteExif = true;  // the camera data switch, counted only while it is enabled
  bool UseAutoResize = true;
  std::string FixedWidthText = "640";
  bool NoUpscale = true;
  bool PortraitByHeight = true;
  bool SharpenBeforeResize = false;
  bool GaussianBlurAfterResize = false;
  bool EmbossAfterResize = false;
  bool InvertAfterResize = false;
  int SharpLevel = 0;
  int BlurLevel = 0;
  int Quality = 95;
};

// The advanced options as the run reads them from the settings file's CONFIG section: a
// switch that was not read is false, a text that was not read is empty.
struct AdvancedOptions {
  bool Grayscale = false;
  bool AutoCreateHtml = false;
  std::string AutoSrcUrl;
  bool Overwrite = false;
  bool BatchFilenameConversion = false;
  std::string Prefix;
  int SelIndex = 0;
};

// Every option one run uses. Fields taken at the start of the run keep their value for the
// whole run; the others are refreshed from the controls for every picture.
struct ConversionOptions {
  RunMode Mode = RunMode::Run;
  int PreviewIndex = -1;
  std::string OutputDirectory;
  bool UseInnerBorder = false;
  int InnerBorder = 0;
  Colour InnerColor = 0;
  bool UseMidBorder = false;
  int MidBorder = 0;
  Colour MidColor = 0;
  bool UseOuterBorder = false;
  int OuterBorder = 0;
  Colour OuterColor = 0;
  bool UseBottomSpace = false;
  int BottomSpace = 0;
  Colour BottomColor = 0;
  std::string SignatureFile;
  bool LeftAlign = false;
  bool WriteExif = false;
  bool UseAutoResize = false;
  int FixedWidth = 0;
  bool NoUpscale = false;
  bool PortraitByHeight = false;
  bool SharpenBeforeResize = false;
  bool GaussianBlurAfterResize = false;
  bool EmbossAfterResize = false;
  bool InvertAfterResize = false;
  int SharpLevel = 0;
  int BlurLevel = 0;
  int Quality = 95;
  bool Grayscale = false;
  bool AutoCreateHtml = false;
  std::string AutoSrcUrl;
  bool Overwrite = false;
  bool BatchFilenameConversion = false;
  std::string Prefix;
  int SelIndex = 0;
};

}  // namespace framara
