#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace framara {

// The texts of every error and notice that reaches a user, in one table, so that the window
// and the command line print the same words. "%s" is filled in by FormatMessage.
enum class Message {
  NotValidInteger,   // "'%s' is not a valid integer value"
  CannotOpenFile,    // "Cannot open file %s"
  CannotCreateFile,  // "Cannot create file %s"
  // "Cannot create directory. %s", with the path and the system's reason.
  CannotCreateDirectory,
  UnableToCreateDirectory,
  UnableToWrite,         // "Unable to write to %s"
  SettingsFileTooLarge,  // a settings file too large to be one: it is not read
  BitmapNotValid,
  OutOfMemory,
  PictureTooLarge,      // "The picture is too large to be framed (%s)"
  NoRoomForPicture,     // "The borders leave no room for the picture (%s)"
  TooManyScans,         // "The picture holds too many scans to be decoded: %s"
  TwelveBitJpeg,        // "12-bit JPEG pictures cannot be framed: %s"
  LosslessJpeg,         // "Lossless JPEG pictures cannot be framed: %s"
  UnreadableJpeg,       // "The file is not a JPEG picture that can be read: %s"
  PictureNotEncodable,  // "The framed picture cannot be written as a JPEG file (%s)"
  // The window's notices and their caption.
  CannotOpenSignature,  // the signature file named in the settings cannot be loaded
  SettingsSaved,
  NoRowSelected,  // a row removal with no row selected
  StartUpFailed,  // an error escaped the start-up or the event loop
  NoticeCaption,
  // The run's notices and questions.
  Title,             // "Framara", the caption of the run's notices
  NothingToConvert,  // a run over an empty list
  // A resize that could not be done: the picture, the reason; it is framed at its own size.
  AdjustmentFailed,
  ResizeBeyondLimit,  // the picture, the size it would have, the most pixels a picture may have
  ResizingFailed,     // an error that escaped the resize
  OverwriteQuestion,  // "동일이름 (%s) 이 존재합니다. 덮어 쓰시겠습니까?"
  OverwriteCaption,
  DataEndedEarly,  // "%s: the picture data ends early; the missing part is gray"
  DataDamaged,     // "%s: the picture data is damaged (%s); ...": the file, the decoder's reason
  PrefixNotAName,  // a batch name prefix that would lead out of the output directory
  // A picture the run leaves unwritten, since its file would replace one the user keeps or
  // one this run wrote.
  ReplacesOwnSource,    // "The output %s would replace its own source"
  ReplacesOtherSource,  // the output, and the other source of the run that is the same file
  OutputWrittenInRun,   // the output, the source left unwritten, the source written there
  SourceWrittenInRun,   // a source that this run wrote, and the source it was framed from
  FewerWorkerThreads,   // "%s worker threads could be started: ...", %s as "2 of 11"
  OverMemoryBudget,     // a picture that alone needs more memory than the run may hold at once
  // The window's questions about a failing picture and a run in progress, and the words it
  // puts to the errors whose own text says little to a photographer.
  PictureFailed,  // "%s 파일을 변환하지 못했습니다."
  SkipPictureQuestion,
  UnreadableJpegWords,
  CannotOpenFileWords,
  CannotCreateFileWords,
  StopRunToCloseQuestion,
  AlreadyListed,  // "%s" pictures left out of the file list, since it holds them already
};

// The text of a message with its one argument put in place of its "%s".
std::string FormatMessage(Message message, std::string_view argument = {});
// The text of a message with its arguments put in place of its "%s", one each, in order.
std::string FormatMessage(Message message, std::initializer_list<std::string_view> arguments);
// The same for a text with two "%s".
std::string FormatMessage(Message message, std::string_view first, std::string_view second);

// An error that ends an operation and carries the text the user is shown.
class UserError : public std::runtime_error {
 public:
  explicit UserError(const std::string& text) : std::runtime_error(text) {}
  UserError(Message message, std::string_view argument)
      : std::runtime_error(FormatMessage(message, argument)) {}
  UserError(Message message, std::initializer_list<std::string_view> arguments)
      : std::runtime_error(FormatMessage(message, arguments)) {}
};

}  // namespace framara
