// Sequential line reading of one source file with file positions. The file is read once,
// whole, into a buffer; lines end at CR LF, a lone LF or a lone CR. Positions are 1-based
// byte offsets, as the platform's sequential files count them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host_files.h"

namespace vexilo {

class SourceReader {
 public:
  bool Open(const platform::HostFiles& files, std::string_view path, std::string* error);
  // Reads from memory; for tests and the analysis of text already loaded.
  void OpenText(std::string text);

  bool AtEnd() const { return pos_ >= data_.size(); }
  int64_t Position() const { return static_cast<int64_t>(pos_) + 1; }
  void Seek(int64_t position);
  int64_t Length() const { return static_cast<int64_t>(data_.size()); }

  // The next line without its line end; valid until the next call. Empty at the end.
  std::string_view ReadLine();

 private:
  void NoteLineEnds();

  std::string data_;
  std::size_t pos_ = 0;
  bool loneCarriageReturns_ = false;  // some line ends at a CR without LF
};

}  // namespace vexilo
