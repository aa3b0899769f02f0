// Buffered line reading of a source file.
#include "engine/phase1/source_reader.h"

#include <cstring>

namespace vexilo {

bool SourceReader::Open(const platform::HostFiles& files, std::string_view path,
                        std::string* error) {
  data_.clear();
  pos_ = 0;
  return files.ReadFile(path, &data_, error);
}

void SourceReader::OpenText(std::string text) {
  data_ = std::move(text);
  pos_ = 0;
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
  // memchr twice beats a byte loop on long lines.
  const void* lf = std::memchr(begin, '\n', left);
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
