// Output files through stdio, in binary mode: the report's bytes (Windows-1252, CR LF) are
// written as they are. Only a regular file, or one created where nothing was, is opened.
#include "report/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vexilo::report {

OutputFile::~OutputFile() {
  Close(nullptr);
}

bool OutputFile::Open(const std::string& path, platform::OutputOpening opening, const char* mode,
                      std::string* error) {
  Close(nullptr);
  writeError_ = 0;
  const int fd = platform::OpenRegularForWriting(path, opening, error);
  if (fd < 0) return false;
  file_ = ::fdopen(fd, mode);
  if (file_ != nullptr) return true;
  if (error != nullptr) *error = std::strerror(errno != 0 ? errno : EIO);
  ::close(fd);
  return false;
}

bool OutputFile::OpenForAppend(const std::string& path, std::string* error) {
  return Open(path, platform::OutputOpening::Append, "ab", error);
}

bool OutputFile::OpenExisting(const std::string& path, std::string* error) {
  return Open(path, platform::OutputOpening::Existing, "r+b", error);
}

bool OutputFile::Create(const std::string& path, std::string* error) {
  return Open(path, platform::OutputOpening::Replace, "wb", error);
}

int64_t OutputFile::Size() {
  if (file_ == nullptr || std::fseek(file_, 0, SEEK_END) != 0) return 0;
  const long size = std::ftell(file_);
  return size < 0 ? 0 : size;
}

bool OutputFile::Seek(int64_t offset) {
  return file_ != nullptr && std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0;
}

void OutputFile::Write(std::string_view bytes) {
  if (file_ == nullptr || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() && writeError_ == 0) {
    writeError_ = errno != 0 ? errno : EIO;
  }
}

bool OutputFile::Close(std::string* error) {
  if (file_ == nullptr) return true;
  int failure = writeError_;
  if (std::fflush(file_) != 0 && failure == 0) failure = errno != 0 ? errno : EIO;
  // A full disk or a lost server may only show when the data reaches the device; a file
  // system that cannot sync (EINVAL, EROFS) has nothing more to tell.
  if (failure == 0 && ::fsync(fileno(file_)) != 0 && errno != EINVAL && errno != EROFS &&
      errno != ENOTSUP)
    failure = errno;
  if (std::fclose(file_) != 0 && failure == 0) failure = errno != 0 ? errno : EIO;
  file_ = nullptr;
  writeError_ = 0;
  if (failure == 0) return true;
  if (error != nullptr) *error = std::strerror(failure);
  return false;
}

}  // namespace vexilo::report
