/*
 * Turns a message kind and its values into the text a user reads, and carries that text in an
 * exception. The kind's number is the index into a table of texts, and the values then fill the
 * text's "%s" places from the left. An exception's text is made the same way, with the system's
 * reason added when there is one. The exception also keeps the kind, the values and the reason
 * apart from the text, so a handler need not parse it. The texts must stand in the order of the
 * enumerators, since the assertion below the table compares only the count.
 */
#include "common/UserError.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <initializer_list>

namespace framara {
namespace {

// clang-format off
constexpr std::array<std::string_view, 45> kTexts = {
  "'%s' is not a valid integer value",
  "Cannot open file %s",
  "Cannot create file %s",
  "Cannot create directory. %s",
  "Unable to create directory",
  "Unable to write to %s",
  "The settings file %s is larger than 1 MB and is not read: move it away or make it smaller",
  "Bitmap image is not valid",
  "Out of memory",
  "The picture is too large to be framed (%s)",
  "The borders leave no room for the picture (%s)",
  "The picture holds too many scans to be decoded: %s",
  "12-bit JPEG pictures cannot be framed: %s",
  "Lossless JPEG pictures cannot be framed: %s",
  "The file is not a JPEG picture that can be read: %s",
  "The framed picture cannot be written as a JPEG file (%s)",
  "서명파일을 열 수 없습니다. 경로를 확인하세요.",
  "성공적으로 저장되었습니다",
  "선택된 파일이 없습니다",
  "오류가 발생했습니다",
  "알림",
  "Framara",
  "변환할 파일을 선택해 주세요",
  "%s: the picture could not be resized (%s); it is framed at its own size",
  "%s: the picture cannot be resized to %s, more than the %s pixels a picture may have; it is "
  "framed at its own size",
  "이미지 Resizing 중 오류발생",
  "동일이름 (%s) 이 존재합니다. 덮어 쓰시겠습니까?",
  "덮어쓰기 확인",
  "%s: the picture data ends early; the missing part is gray",
  "%s: the picture data is damaged (%s); the damaged part may look wrong",
  "The file name prefix '%s' may not hold a '/' or be '.' or '..'",
  "The output %s would replace its own source",
  "The output %s would replace %s, another source of this run",
  "The output %s of %s was already written from %s in this run",
  "The source %s was written from %s in this run",
  "%s worker threads could be started: fewer pictures are framed at once",
  "The picture needs more memory than the run may hold at once: %s",
  "%s 파일을 변환하지 못했습니다.",
  "이 사진을 건너뛰고 계속하시겠습니까?",
  "JPEG 그림으로 읽을 수 없습니다. 파일이 손상되었거나 JPEG 파일이 아닙니다.",
  "파일을 열 수 없습니다. 지워졌거나 옮겨졌거나 읽을 권한이 없습니다.",
  "결과 파일을 쓸 수 없습니다. 저장 디렉토리에 쓸 권한이나 빈 공간이 없습니다.",
  "변환이 진행 중입니다. 변환을 중지하고 종료하시겠습니까?",
  "이미 목록에 있는 파일 %s개는 다시 추가하지 않았습니다.",
  "%s",
};
// clang-format on
static_assert(kTexts.size() == static_cast<std::size_t>(Message::OtherError) + 1,
              "every Message needs its text");

// Puts each value in place of the next "%s" of the text, from the left; a "%s" inside a value
// (a file may be named so) stays as it is.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string result(text);
  // The search resumes behind the value just put in. With "The output %s would replace %s, ..."
  // and the values "a%s.jpg" and "b.jpg", the first goes in at 11 and is 7 long, so the next
  // search starts at 18, past the "%s" in the name.
  std::size_t from = 0;
  for (const std::string_view value : values) {
    const std::size_t at = result.find("%s", from);
    // Values beyond the last "%s" are dropped; with too few values, the remaining "%s" stay in the
    // text.
    if (at == std::string::npos) break;
    result.replace(at, 2, value);
    from = at + value.size();
  }
  return result;
}

std::string ErrorText(Message kind, std::initializer_list<std::string_view> arguments,
                      std::error_code reason) {
  std::string text = FormatMessage(kind, arguments);
  // A code of zero counts as no reason, so a refused FIFO or device gets the bare text without a
  // colon.
  if (reason) text += ": " + reason.message();
  return text;
}

}  // namespace

std::string FormatMessage(Message message, std::string_view argument) {
  // The braces select the initializer_list overload; a bare argument would call this function
  // again without end.
  return FormatMessage(message, {argument});
}

std::string FormatMessage(Message message, std::initializer_list<std::string_view> arguments) {
  return Fill(kTexts[static_cast<std::size_t>(message)], arguments);
}

std::string FormatMessage(Message message, std::string_view first, std::string_view second) {
  return FormatMessage(message, {first, second});
}

UserError::UserError(Message kind, std::string_view argument, std::error_code reason)
    : UserError(kind, {argument}, reason) {}

// The base is initialised before the members, so its text has to come from the parameters, not
// from arguments_ or reason_.
UserError::UserError(Message kind, std::initializer_list<std::string_view> arguments,
                     std::error_code reason)
    : std::runtime_error(ErrorText(kind, arguments, reason)),
      kind_(kind),
      arguments_(arguments.begin(), arguments.end()),
      reason_(reason) {}

// Compares whole values: "a.jpg" does not match an argument "/in/a.jpg".
bool UserError::Names(std::string_view text) const {
  return std::ranges::find(arguments_, text) != arguments_.end();
}

// Call it straight after the failed call, before any cleanup such as close(), which may overwrite
// errno.
std::error_code LastSystemError() {
  return {errno, std::generic_category()};
}

}  // namespace framara
