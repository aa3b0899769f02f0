// Buffered line reading of a source file.
#include "engine/phase1/source_reader.h"

#include <cstring>

namespace vexilo {

bool SourceReader::Open(const platform::HostFiles& files, std::string_view path,
                        std::string* error) {
  data_.clear();
  pos_ = 0;
  const bool read = files.ReadFile(path, &data_, error);
  NoteLineEnds();
  return read;
}

void SourceReader::OpenText(std::string text) {
  data_ = std::move(text);
  pos_ = 0;
  NoteLineEnds();
}

// Sources almost always end their lines with CR LF or LF; then a line is found with one
// search for LF.
void SourceReader::NoteLineEnds() {
  loneCarriageReturns_ = false;
  for (std::size_t at = data_.find('\r'); at != std::string::npos; at = data_.find('\r', at + 1)) {
    if (at + 1 >= data_.size() || data_[at + 1] != '\n') {
      loneCarriageReturns_ = true;
      return;
    }
  }
}

void SourceReader::Seek(int64_t position) {
  if (position < 1) position = 1;
  const auto offset = static_cast<std::size_t>(position - 1);
  pos_ = offset < data_.size() ? offset : data_.size();
}

std::string_view SourceReader::ReadLine() {
  if (pos_ >= data_.size()) return {};
  const char* begin = data_.data() + pos_;
  const std::size_t left = data_.size() - pos_;
  std::size_t n = 0;
  const void* lf = std::memchr(begin, '\n', left);
  if (!loneCarriageReturns_) {
    n = lf ? static_cast<const char*>(lf) - begin : left;
    pos_ += lf ? n + 1 : n;
    if (lf && n > 0 && begin[n - 1] == '\r') --n;  // every CR stands before an LF here
    return std::string_view(begin, n);
  }
  const void* cr = std::memchr(begin, '\r', lf ? static_cast<const char*>(lf) - begin : left);
  if (cr) {
    n = static_cast<const char*>(cr) - begin;
    pos_ += n + 1;
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
  } else if (lf) {
    n = static_cast<const char*>(lf) - begin;
    pos_ += n + 1;
  } else {
    n = left;
    pos_ += n;
  }
  return std::string_view(begin, n);
}

}  // namespace vexilo
