// Opening only regular files. A FIFO, a device, a socket or a directory where a project file
// or an output should be is refused before anything reads or writes it: a read never blocks or
// runs on without end, and an output never replaces or fills what is not a file of ours.
// Each open is checked twice: by the path before opening (so a device is never opened) and by
// the open descriptor after it (so a file swapped in between is caught as well).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace vexilo::platform {

// What a file of this st_mode is, for messages: "a FIFO", "a character device", ...
const char* FileKindName(mode_t mode);

// The read error for a file that is not regular, in the system's own style ("Is a FIFO").
std::string NotRegularFileError(mode_t mode);

// The refusal of an output: "'PATH' is a FIFO, not a regular file", naming the link's target
// as well when the path is a link.
std::string RefusedOutputText(const std::string& hostPath, const std::string& target, mode_t mode);

// Where a chain of symbolic links in the last component of hostPath leads (a relative link is
// taken from its own directory); hostPath itself when it is no link. The target need not
// exist: a dangling link gives the path it points to.
std::string FollowLinks(const std::string& hostPath);

// Empty when hostPath may take an output: a regular file, or nothing yet (through links). Else
// the refusal text.
std::string OutputRefusal(const std::string& hostPath);

// Reads the regular file at hostPath, at most the size it had when it was opened (a file that
// grows meanwhile is cut there, one that shrinks ends early). False with the error text.
bool ReadRegularFile(const std::string& hostPath, std::string* contents, std::string* error);

// A regular file opened for reading pieces of it, up to the size it had when it was opened:
// big sources are read a block at a time rather than held whole.
class RegularFileReader {
 public:
  RegularFileReader() = default;
  ~RegularFileReader();
  RegularFileReader(const RegularFileReader&) = delete;
  RegularFileReader& operator=(const RegularFileReader&) = delete;

  // False with the error text ("Is a FIFO" for what is not a regular file).
  bool Open(const std::string& hostPath, std::string* error);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // The size when opened.
  int64_t Size() const { return size_; }
  // Reads up to `count` bytes from `offset`, never past Size(); the number read, or -1 with the
  // error text.
  int64_t ReadAt(int64_t offset, char* into, int64_t count, std::string* error) const;

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};

enum class OutputOpening {
  Append,    // written at its end; created when absent
  Existing,  // read and written from its start; must exist
  Replace,   // emptied; created when absent
};

// A descriptor for writing the regular file at the end of hostPath's links, created when
// absent and the opening allows it; -1 with the error text otherwise, and whatever stands at
// the path is left as it was.
int OpenRegularForWriting(const std::string& hostPath, OutputOpening opening, std::string* error);

}  // namespace vexilo::platform
