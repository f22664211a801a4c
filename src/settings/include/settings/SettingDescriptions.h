/*
 * Holds the prose of the settings reference as two constant tables, one row for each section and
 * one for each key. SettingReference.cpp finds a row by its names and sends the text to two
 * outputs, the roff page and the ";" comments of the example file, so each text has to read well
 * in both. What is printed, and in which order, follows kSettingKeys and not the rows here: a row
 * whose names match no key there is never printed, and a key without a row makes the generation
 * throw.
 */
#pragma once

#include <string_view>

#include "settings/SettingKeys.h"

namespace framara::settings {

// What the settings reference tells of each section and key beside the key table: the manual
// page framara.ini(5) and the example settings file are made from these at build time, and a
// test holds them to the table, so a new key needs one row here.

struct SectionDescription {
  // Compared exactly, case included, with the Section of the keys in kSettingKeys.
  std::string_view Section;
  // Plain prose without roff markup, as Roff escapes backslashes and the example file shows the
  // text as it is. Keep line breaks out of it: Comment breaks only at blanks, so the rest after a
  // line break would stand in the example file without its ";". Literals side by side are joined
  // with nothing between them, so the blank between two words has to be inside one of them.
  std::string_view Text;
};

// Section and Key together identify a row. Values may be left out; it is then empty, and
// ValuesText takes the wording of ValueRule instead, such as "0 or 1" for a Boolean key. Where it
// is given it carries no full stop, because both outputs add one: "a path" becomes "Values: a
// path."
struct KeyDescription {
  std::string_view Section;
  // The bare name without its section, spelled as in kSettingKeys; DescriptionOf does not fold
  // case.
  std::string_view Key;
  // End it with a full stop: the example file puts " Values: " straight after it, and would
  // otherwise run the two together.
  std::string_view Meaning;  // plain sentences; a key's name in them is set in bold on the page
  // The values the key takes, where its type and range do not tell them.
  std::string_view Values = {};
};

// Being inline, the table is one object for the whole program, and pointers into it stay valid
// throughout the run. If two rows had the same name, the first would be found. The numbers in the
// COLOR text follow from its formula: 256 * 255 is 65280, 65536 * 255 is 16711680, and with 255
// for red they add up to 16777215, the largest colour that SettingValues.cpp accepts.
inline constexpr SectionDescription kSectionDescriptions[] = {
    {"USEORNOT",
     "The switches of the three borders and the bottom margin: each is drawn only while its "
     "switch is 1. Their sizes are in SETTING, their colours in COLOR."},
    {"SETTING",
     "The sizes of the borders and the margin, the signature, the JPEG quality, the camera data "
     "line and where the framed pictures go."},
    {"IO", "Where the pictures come from and where they go."},
    {"RESIZE",
     "Resizing to a fixed width, and the filters around the resize. The filters are applied "
     "only to a picture that is resized."},
    {"COLOR",
     "The colours of the borders and the margin, each red + 256 * green + 65536 * blue: 0 is "
     "black, 255 red, 65280 green, 16711680 blue and 16777215 white."},
    {"CONFIG",
     "The options of the advanced settings dialog and of the written file. The window reads "
     "them from the file at the start of every run, so only saved values take effect."},
};

// Rows may stand in any order: the SETTING and RESIZE rows after the CONFIG ones are still printed
// under their own sections. Values is filled in where the derived wording would say too little, as
// for FIXED_WIDTH, where 0 or less has a meaning of its own. When a key is renamed, change its row
// and also the texts that mention it, such as SHARP_LEVEL in the row of SHARPEN_BEFORE_RESIZE. A
// row left behind makes the generation throw, but an old name inside a text merely loses its bold
// type without any error.
inline constexpr KeyDescription kKeyDescriptions[] = {
    {"USEORNOT", "INNER_BORDER", "The inner border, next to the picture, is drawn."},
    {"USEORNOT", "MID_BORDER", "The middle border is drawn."},
    {"USEORNOT", "OUTER_BORDER", "The outer border is drawn."},
    {"USEORNOT", "BOTTOM_SPACE",
     "The bottom margin is added under the picture; it holds the signature and the camera data "
     "line."},
    {"SETTING", "INNER_BORDER", "The width of the inner border in pixels.",
     "a whole number of pixels"},
    {"SETTING", "MID_BORDER", "The width of the middle border in pixels.",
     "a whole number of pixels"},
    {"SETTING", "OUTER_BORDER", "The width of the outer border in pixels.",
     "a whole number of pixels"},
    {"SETTING", "BOTTOM_SPACE",
     "The height of the bottom margin in pixels. A signature that can be read replaces it with "
     "the height of its bitmap.",
     "a whole number of pixels"},
    {"SETTING", "SIGNATURE_FILE",
     "The signature: a BMP file drawn into the bottom margin. When it can be read at start-up, "
     "it switches the bottom margin on and gives it the height of the bitmap.",
     "the path of a BMP file, or empty for none"},
    {"SETTING", "LEFT_ALIGN",
     "The signature stands at the left end of the bottom margin (1) or at its right end (0)."},
    {"SETTING", "QUALITY",
     "The JPEG quality of the written pictures; a value beyond the range is taken as its nearer "
     "end."},
    {"SETTING", "WRITE_EXIF",
     "The line of camera data from the picture's EXIF block (model, exposure time, f-number) is "
     "written into the bottom margin; it counts only while the bottom margin is on."},
    {"SETTING", "SAVE_TO_OUTPUT",
     "The framed pictures go to a folder named output: inside the folder of pictures given, or "
     "beside the picture given. At 0 they go to OUTPUT_DIRECTORY."},
    {"IO", "DIRECTORY_SELECT",
     "The window's picker adds whole folders (1) or single files (0) to the list. framara-cli "
     "takes both whatever it says."},
    {"IO", "OUTPUT_DIRECTORY",
     "The output folder while SAVE_TO_OUTPUT is 0, made when it is missing. By default it is "
     "framara in the user's pictures folder: XDG_PICTURES_DIR in "
     "$XDG_CONFIG_HOME/user-dirs.dirs, else ~/Pictures.",
     "a path"},
    {"RESIZE", "USE_AUTO_RESIZE", "The pictures are resized to FIXED_WIDTH."},
    {"RESIZE", "FIXED_WIDTH", "The width in pixels of a resized picture.",
     "a whole number of pixels; 0 or less keeps every picture at its size"},
    {"RESIZE", "OPTION1", "A picture narrower than FIXED_WIDTH keeps its size: none is enlarged."},
    {"RESIZE", "OPTION2", "A picture taller than wide takes FIXED_WIDTH as its height."},
    {"RESIZE", "SHARPEN_BEFORE_RESIZE",
     "The picture is sharpened before the resize, by SHARP_LEVEL."},
    {"RESIZE", "GAUSSIAN_BLUR_AFTER_RESIZE",
     "The picture is blurred after the resize, by BLUR_LEVEL."},
    {"RESIZE", "EMBOSS_AFTER_RESIZE", "The picture is embossed after the resize."},
    {"RESIZE", "INVERT_AFTER_RESIZE", "The picture's colours are inverted after the resize."},
    {"RESIZE", "SHARP_LEVEL",
     "The strength of the sharpening; a value beyond the range is taken as its nearer end."},
    {"RESIZE", "BLUR_LEVEL",
     "The strength of the blur; a value beyond the range is taken as its nearer end."},
    {"COLOR", "COLOR1", "The colour of the inner border."},
    {"COLOR", "COLOR2", "The colour of the middle border."},
    {"COLOR", "COLOR3", "The colour of the outer border."},
    {"COLOR", "COLOR4", "The colour of the bottom margin."},
    {"CONFIG", "GRAYSCALE", "The pictures are written in grayscale."},
    {"CONFIG", "AUTO_CREATE_HTML",
     "A page photo.html is written into the output folder, with one image line for each written "
     "picture."},
    {"CONFIG", "AUTO_SRC_URL",
     "The address put in front of each picture's name on the page, joined to it by one slash (a "
     "slash at its end is dropped). Read only while AUTO_CREATE_HTML is 1.",
     "any text"},
    {"CONFIG", "OVERWRITE", "An existing output file is replaced without asking."},
    {"CONFIG", "BATCH_FILENAME_CONVERSION",
     "The written files are named PREFIX and a serial number instead of keeping their sources' "
     "names."},
    {"CONFIG", "PREFIX",
     "The start of the names BATCH_FILENAME_CONVERSION gives. Read only while "
     "BATCH_FILENAME_CONVERSION is 1.",
     "any text that can stand in a file name"},
    {"CONFIG", "SELINDEX",
     "The numbering of those names: 0 a serial number of three digits (photo-001.jpg), 1 the "
     "date and a serial number (photo-20260131-001.jpg). Read only while "
     "BATCH_FILENAME_CONVERSION is 1.",
     "0 or 1"},
    {"CONFIG", "AUTO_ROTATE",
     "Each picture is turned upright by the orientation its EXIF block records."},
    {"CONFIG", "KEEP_ICC",
     "The profile of the written picture's colours is carried into it: the source's own, or "
     "the sRGB profile after OUTPUT_COLOUR converted them."},
    {"CONFIG", "CHROMA",
     "The resolution of the colour in the written JPEG: 444 keeps it full, 420 halves it both "
     "ways, auto keeps it full from QUALITY 90 up and halves it below. Any other text is read as "
     "auto."},
    {"CONFIG", "KEEP_EXIF",
     "The written picture carries a small EXIF block of the source's camera data: make, model, "
     "artist, copyright, date, exposure time, f-number, ISO, focal length and lens; never the "
     "position, the "
     "maker notes or a thumbnail."},
    {"CONFIG", "MEMORY_MB",
     "The memory in MiB the pictures framed at once may hold between them; 0 or less takes a "
     "quarter of the physical memory. A picture whose share does not fit beside the others "
     "waits until they are done, and one that alone needs more fails.",
     "a whole number of MiB"},
    {"CONFIG", "OUTPUT_COLOUR",
     "What becomes of the colours of a picture with a colour profile: keep leaves those of an "
     "RGB picture as the profile describes them, srgb converts them to sRGB. Any other text is "
     "read as keep."},
    {"SETTING", "OPTIMIZE",
     "The Huffman tables of the written JPEG: 1 makes tables for each picture, a few per cent "
     "smaller, but the coefficients of the whole picture are then held while it is written; 0 "
     "takes the standard tables; auto makes them while that memory stays within 24 MiB, as for "
     "pictures of screen size. Any other text is read as auto."},
    {"SETTING", "PROGRESSIVE",
     "The JPEG is written progressive, in scans of growing detail, rather than sequential; it "
     "then always has tables made for it and holds the whole picture's coefficients while it "
     "is written."},
    {"RESIZE", "FILTER",
     "The filter of the resize: lanczos keeps fine detail sharp, bilinear is the resize of the "
     "first versions. Any other text is read as lanczos. The advanced settings dialog holds it."},
    {"RESIZE", "SHARPEN_AFTER_RESIZE",
     "The strength of an unsharp mask applied after the resize, 0 for none; a value beyond the "
     "range is taken as its nearer end. The advanced settings dialog holds it."},
};

// The description of a key or a section, or none.
const KeyDescription* DescriptionOf(const SettingKey& key);
// The name must match exactly: "IO" finds its row, "io" gives null. The pointer leads into
// kSectionDescriptions, so it needs no freeing.
const SectionDescription* DescriptionOfSection(std::string_view section);

}  // namespace framara::settings
