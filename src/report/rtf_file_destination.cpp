// RTF output: every control word the engine writes ends its own line (CR LF), except the
// text itself and "\tab "; each report line ends with "\par".
#include "report/rtf_file_destination.h"

#include <sys/stat.h>

#include "engine/text_utils.h"

namespace vexilo::report {
namespace {

// The last bytes of a finished file: the line end after the last "\par", the closing "}"
// and its line end. A following report writes over them.
constexpr int64_t kEndingOverwritten = 4;

constexpr int kHeadingHalfPoints = 48;

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string RtfEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

bool RtfFileDestination::Open(const std::string& path, std::string* error) {
  if (Exists(path)) {
    if (!file_.OpenExisting(path, error)) return false;
    const int64_t size = file_.Size();
    if (size > kEndingOverwritten - 1) file_.Seek(size - kEndingOverwritten);
    file_.WriteLine("\\page ");
    return true;
  }
  if (!file_.Create(path, error)) return false;
  for (const char* line : kRtfHeader) file_.WriteLine(line);
  return true;
}

void RtfFileDestination::Line(std::string_view text) {
  file_.Write(RtfEscape(text));
  file_.WriteLine("\\par");
}

void RtfFileDestination::Line2(std::string_view left, std::string_view right) {
  file_.Write(RtfEscape(left));
  file_.Write("\\tab ");
  file_.Write(RtfEscape(right));
  file_.WriteLine("\\par");
}

void RtfFileDestination::Heading(std::string_view title, std::string_view subtitle) {
  file_.WriteLine("{\\par \\b ");
  SizeGroup(kHeadingHalfPoints);
  file_.WriteLine("{\\qc ");
  file_.WriteLine(RtfEscape(TrimTrailingSpaces(title)));
  // The subtitle stands in the second column, as the other destinations write a heading.
  const std::string_view sub = TrimTrailingSpaces(subtitle);
  if (!sub.empty()) file_.WriteLine("\\tab " + RtfEscape(sub));
  file_.WriteLine("}");
  file_.WriteLine("\\par}");
  file_.WriteLine("}");
}

void RtfFileDestination::BoldLine(std::string_view text) {
  file_.WriteLine("{\\b ");
  Line(text);
  file_.WriteLine("}");
}

void RtfFileDestination::SetBold(bool on) {
  file_.WriteLine(on ? "{\\b " : "}");
}

void RtfFileDestination::SetItalic(bool on) {
  file_.WriteLine(on ? "{\\i " : "}");
}

void RtfFileDestination::SetFont(int n) {
  file_.WriteLine(n >= 0 ? "{\\f" + std::to_string(n) + " " : std::string("}"));
}

void RtfFileDestination::SizeGroup(int halfPoints) {
  file_.WriteLine(halfPoints != 0 ? "{\\fs" + std::to_string(halfPoints) + " " : std::string("}"));
}

void RtfFileDestination::PageBreak() {
  file_.WriteLine("\\page ");
}

bool RtfFileDestination::End(std::string* error) {
  file_.WriteLine("\\par");
  file_.WriteLine("}");
  return file_.Close(error);
}

}  // namespace vexilo::report
