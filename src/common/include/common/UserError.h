#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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
  // An error that none of the others names, such as a library's own: "%s" is its text.
  OtherError,
};

// The text of a message with its one argument put in place of its "%s".
std::string FormatMessage(Message message, std::string_view argument = {});
// The text of a message with its arguments put in place of its "%s", one each, in order.
std::string FormatMessage(Message message, std::initializer_list<std::string_view> arguments);
// The same for a text with two "%s".
std::string FormatMessage(Message message, std::string_view first, std::string_view second);

// An error that ends an operation: what it is (its kind), what it is about (the arguments of
// its text, a path for a file error) and, where the system gave one, the system's reason.
// Callers tell errors apart by their kind, never by their text. The text the user is shown,
// what(), is made here alone: the kind's text with its arguments, then ": " and the system's
// reason when there is one ("Cannot create file out/x.jpg: No space left on device").
class UserError : public std::runtime_error {
 public:
  UserError(Message kind, std::string_view argument, std::error_code reason = {});
  UserError(Message kind, std::initializer_list<std::string_view> arguments,
            std::error_code reason = {});

  Message Kind() const { return kind_; }
  const std::vector<std::string>& Arguments() const { return arguments_; }
  // The system's reason; an empty code when the error is none of the system's.
  std::error_code Reason() const { return reason_; }
  // True when one of the arguments is `text`: the error names that file already.
  bool Names(std::string_view text) const;

 private:
  Message kind_;
  std::vector<std::string> arguments_;
  std::error_code reason_;
};

// The reason errno gives for the system call that just failed, as a UserError carries it.
std::error_code LastSystemError();

}  // namespace framara
