// An output file of the text and RTF destinations: opened in the mode the format needs,
// written in bytes, and closed with the first write error remembered. What is not a regular
// file (a device, a FIFO, a socket, a directory) is refused unopened and left as it is.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/regular_file.h"

namespace vexilo::report {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The file opened for appending, created when absent.
  bool OpenForAppend(const std::string& path, std::string* error);
  // An existing file opened for reading and writing at its start.
  bool OpenExisting(const std::string& path, std::string* error);
  // A new file, or an existing one emptied.
  bool Create(const std::string& path, std::string* error);

  int64_t Size();
  // Moves the write position to byte offset (from 0).
  bool Seek(int64_t offset);

  void Write(std::string_view bytes);
  void WriteLine(std::string_view line) {
    Write(line);
    Write("\r\n");
  }
  // False, with the system's error text, when a write or the close failed.
  bool Close(std::string* error);
  bool isOpen() const { return file_ != nullptr; }

 private:
  bool Open(const std::string& path, platform::OutputOpening opening, const char* mode,
            std::string* error);

  std::FILE* file_ = nullptr;
  int writeError_ = 0;
};

}  // namespace vexilo::report
