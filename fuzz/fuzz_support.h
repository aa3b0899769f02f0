// What every fuzz target shares: a private scratch directory per process, file writing,
// and a host and file layer that show nothing and find nothing outside that directory.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/host_files.h"

namespace vexilo::fuzz {

// Inputs above this are skipped: they add run time, not paths through the reader.
inline constexpr std::size_t kMaxInput = 1 << 20;

// No Wine prefix and no search path, so drive letters and library names resolve nowhere.
inline platform::HostEnvironment NowhereEnvironment() {
  return platform::HostEnvironment{"/nonexistent", ""};
}

// "\n" becomes CR LF, as the project's files are saved.
inline std::string Crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A directory made once per process under the given parent (created if missing) and removed
// when the process exits normally. Fuzzing reuses it for every input.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& parent = std::filesystem::temp_directory_path()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    std::string pattern = parent + "/vexilo-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    dir_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

// Dates in the analysis file are local time; one zone keeps a saved seed valid anywhere.
inline void UseFixedTimeZone() {
  setenv("TZ", "UTC", 1);
  tzset();
}

}  // namespace vexilo::fuzz
