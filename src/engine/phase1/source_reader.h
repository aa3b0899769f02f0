// Sequential line reading of one source file with file positions. A file is read a block at
// a time into a window that slides along it, so a big source is never held whole; a line
// longer than the window widens it. Lines end at CR LF, a lone LF or a lone CR. Positions
// are 1-based byte offsets, as the platform's sequential files count them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host_files.h"
#include "platform/regular_file.h"

namespace vexilo {

class SourceReader {
 public:
  // Reads the file up to the size it had when opened. A read error after the first block
  // ends the file there.
  bool Open(const platform::HostFiles& files, std::string_view path, std::string* error);
  // Reads from memory; for tests and the analysis of text already loaded.
  void OpenText(std::string text);

  bool AtEnd() const { return base_ + static_cast<int64_t>(pos_) >= length_; }
  int64_t Position() const { return base_ + static_cast<int64_t>(pos_) + 1; }
  void Seek(int64_t position);
  int64_t Length() const { return length_; }

  // The next line without its line end; valid until the next call. Empty at the end.
  std::string_view ReadLine();

 private:
  // Bytes after the window remain in the file.
  bool MoreToRead() const { return base_ + static_cast<int64_t>(size_) < length_; }
  // Drops what is before the read position and reads more after the window; false when
  // nothing more could be read.
  bool ReadMore(std::string* error = nullptr);

  platform::RegularFileReader file_;
  // The file's bytes from base_ on: size_ of them, in room for room_, followed by a few zero
  // bytes for the line-end search. A read fills the room it needs without clearing it first.
  std::unique_ptr<char[]> window_;
  std::size_t size_ = 0;
  std::size_t room_ = 0;
  int64_t base_ = 0;
  std::size_t pos_ = 0;  // in window_
  int64_t length_ = 0;
};

}  // namespace vexilo
