// The metafile conversion: mkdtemp gives a directory only this user reads, the converter runs
// without a shell and with a time limit, and both the file and the directory go afterwards.
#include "tools/metafile_svg.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/process.h"

namespace vexilo::tools {
namespace {

// A TMPDIR that is set but empty counts as unset; otherwise the directory would be made directly
// under the root.
std::string TemporaryRoot() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

bool WriteAll(const std::string& path, std::string_view bytes, std::string* error) {
  // O_EXCL turns a name that already exists into an error instead of writing into it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  // A write may take fewer bytes than asked: if 6 of 10 go out, the next call starts at offset 6
  // with 4 left. Empty input skips the loop and leaves an empty file.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // Closing can still report a failed write, so success is only known after it.
  if (::close(fd) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  return true;
}

bool RunConverter(const std::string& converter, const std::string& file, std::string* svg,
                  std::string* error) {
  platform::ProcessOptions options;
  options.wait = true;
  options.output = svg;
  options.timeoutMs = kMetafileTimeoutMs;
  platform::ProcessResult result;
  if (!platform::StartProgram({converter, file}, options, &result)) {
    *error = converter + ": " + result.error;
    return false;
  }
  // Tested before the exit code, so that a stopped converter is reported as slow, not as failed.
  if (result.timedOut) {
    *error = converter + " took too long";
    return false;
  }
  if (result.exitCode != 0) {
    *error = converter + " failed (status " + std::to_string(result.exitCode) + ")";
    return false;
  }
  if (svg->find("<svg") == std::string::npos) {
    *error = converter + " gave no picture";
    return false;
  }
  return true;
}

}  // namespace

bool MetafileToSvg(std::string_view metafile, std::string* svg, std::string* error,
                   const std::string& converter) {
  svg->clear();
  std::string pattern = TemporaryRoot() + "/vexilo-wmf-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable buffer ending in NUL.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  const std::string dir = name.data();
  const std::string file = dir + "/picture.wmf";
  // The converter runs only once the file is fully written. Either way the file goes first, since
  // rmdir removes only an empty directory.
  const bool converted =
      WriteAll(file, metafile, error) && RunConverter(converter, file, svg, error);
  ::unlink(file.c_str());
  ::rmdir(dir.c_str());
  // A failed run may have left partial output.
  if (!converted) svg->clear();
  return converted;
}

}  // namespace vexilo::tools
