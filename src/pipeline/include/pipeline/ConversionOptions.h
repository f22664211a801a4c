#pragma once

#include <cstdint>
#include <string>

#include "codec/ColourProfiles.h"
#include "codec/JpegCodec.h"

namespace framara {

// A colour as the window's swatches and the settings file hold it: 0x00BBGGRR.
using Colour = std::uint32_t;

// A dry run names every picture and tells what a run would write where, writing nothing.
enum class RunMode { Run = 1, Preview = 2, DryRun = 3 };

// How auto resize computes its pixels: a Lanczos 3 resampler (the sides rounded to the
// nearest pixel, a large reduction decoded at a reduced scale first), or the bilinear
// interpolation of earlier versions, with their sizes and bytes.
enum class ResizeFilter { Lanczos, Bilinear };

struct RunDate {
  int Year = 0;
  int Month = 0;  // 1 to 12
  int Day = 0;
};

// What the run takes from the option controls for every picture.
struct PictureOptions {
  std::string OutputDirectory{};
  bool UseInnerBorder = false;
  Colour InnerColor = 0;
  bool UseMidBorder = false;
  Colour MidColor = 0;
  bool UseOuterBorder = false;
  Colour OuterColor = 0;
  bool UseBottomSpace = false;
  Colour BottomColor = 0;
  bool LeftAlign = false;
  bool WriteExif = false;  // the camera data line, counted only while the bottom margin is on
  bool UseAutoResize = false;
  bool NoUpscale = false;
  bool PortraitByHeight = false;
  bool SharpenBeforeResize = false;
  bool GaussianBlurAfterResize = false;
  bool EmbossAfterResize = false;
  bool InvertAfterResize = false;
  int SharpLevel = 0;
  int BlurLevel = 0;
  int Quality = 0;
};

// What the option controls show at the moment the run asks: the picture options, and the
// five number fields as the texts of their edit fields with the signature's path. The run
// takes the widths and the signature at its start and the fixed width for every picture;
// it converts a text when it takes it, so a text that is not a number fails the run then.
struct ControlValues : PictureOptions {
  std::string InnerBorderText{};
  std::string MidBorderText{};
  std::string OuterBorderText{};
  std::string BottomSpaceText{};
  std::string FixedWidthText{};
  std::string SignatureFile{};
};

// The advanced options as the run reads them from the settings file's CONFIG section: a
// switch that was not read is false, a text that was not read is empty.
struct AdvancedOptions {
  bool Grayscale = false;
  bool AutoCreateHtml = false;
  std::string AutoSrcUrl{};
  bool Overwrite = false;
  bool BatchFilenameConversion = false;
  std::string Prefix{};
  int SelIndex = 0;
  bool AutoRotate = false;  // turn the picture upright by its EXIF orientation
  bool KeepIcc = false;     // carry the profile that describes the output's colours
  std::string Chroma{};     // the colour sampling setting
  bool KeepExif = false;    // give the output a small Exif block of the camera data
  ResizeFilter Filter = ResizeFilter::Lanczos;
  int SharpenAfterResize = 0;  // the unsharp mask's amount after the resize, 0 (none) to 100
  int MemoryMb = 0;            // MiB the pictures framed at once may hold; 0 or below: the default
  // Pictures a profile describes kept in its colours or converted to sRGB, the Huffman tables
  // (by size unless OPTIMIZE says otherwise) and progressive scans.
  OutputColour OutputColours = OutputColour::Keep;
  HuffmanTables Tables = HuffmanTables::BySize;
  bool Progressive = false;
};

// What the run takes from the controls once, at its start, and keeps for every picture.
struct StartOptions {
  int InnerBorder = 0;
  int MidBorder = 0;
  int OuterBorder = 0;
  int BottomSpace = 0;
  std::string SignatureFile{};
};

// Every option of one picture: the controls as they are now, over the advanced options and
// what the run fixed at its start.
struct ConversionOptions : PictureOptions, AdvancedOptions, StartOptions {
  int FixedWidth = 0;  // taken only while auto resize is on
};

// What a run fixes at its start: the four widths read from their texts, in the order of their
// fields, and the signature's path. Raises a UserError for a text that is not an integer.
StartOptions StartOptionsOf(const ControlValues& controls);

// The options of one picture: the controls as they are now over the advanced options and what
// the start fixed. The fixed width is read from its text only while auto resize is on; a text
// that is not an integer then raises a UserError.
ConversionOptions GatherOptions(const ControlValues& controls, const AdvancedOptions& advanced,
                                const StartOptions& fixed);

}  // namespace framara
