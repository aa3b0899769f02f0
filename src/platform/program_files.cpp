// Locating the program's data files relative to the executable.
#include "platform/program_files.h"

#include <filesystem>
#include <system_error>

namespace vexilo::platform {

std::string ProgramDirectory() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Fails, for example, where /proc is not mounted.
  if (ec) return std::string();
  return exe.parent_path().string();
}

std::string ProgramDataFile(const std::string& name) {
  // An empty directory leaves both candidates relative to the current directory.
  const std::filesystem::path dir = ProgramDirectory();
  const std::filesystem::path beside = dir / name;
  const std::filesystem::path installed = dir / ".." / "share" / "vexilo" / name;
  std::error_code ec;
  if (std::filesystem::is_regular_file(beside, ec)) return beside.string();
  // Normalising removes the "..": /usr/bin/../share/vexilo/a.txt becomes /usr/share/vexilo/a.txt.
  if (std::filesystem::is_regular_file(installed, ec)) return installed.lexically_normal().string();
  return beside.string();
}

}  // namespace vexilo::platform
