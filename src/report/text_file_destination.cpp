// Text file reports: plain lines appended to the chosen file or written to a stream.
#include "report/text_file_destination.h"

#include <cerrno>
#include <cstring>

namespace vexilo::report {

// Sends report lines to a file or a stream, with stream_ as the switch: Put writes to the file
// while it is null. Open and OpenStream each set both the target and the line end, so nothing
// carries over from the previous report. End finishes whichever target is active.
bool TextFileDestination::Open(const std::string& path, std::string* error) {
  stream_ = nullptr;
  lineEnd_ = "\r\n";
  return file_.OpenForAppend(path, error);
}

void TextFileDestination::OpenStream(std::ostream& out, std::string_view lineEnd) {
  file_.Close(nullptr);
  stream_ = &out;
  lineEnd_ = lineEnd;
}

void TextFileDestination::Put(std::string_view bytes) {
  if (stream_ != nullptr) {
    stream_->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  } else {
    file_.Write(bytes);
  }
}

void TextFileDestination::Line(std::string_view text) {
  Put(text);
  Put(lineEnd_);
}

void TextFileDestination::Line2(std::string_view left, std::string_view right) {
  Put(left);
  Put("\t");
  Put(right);
  Put(lineEnd_);
}

bool TextFileDestination::End(std::string* error) {
  if (stream_ == nullptr) return file_.Close(error);
  std::ostream* out = stream_;
  stream_ = nullptr;
  out->flush();
  // Stream errors stick, so this also catches a write that failed earlier in the report.
  if (out->good()) return true;
  if (error != nullptr) *error = std::strerror(EIO);
  return false;
}

}  // namespace vexilo::report
