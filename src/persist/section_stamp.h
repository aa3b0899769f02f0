// What a file section's saved results depend on beyond the section itself: the file's size
// and modification time to the nanosecond, and the names that earlier files gave phase 1
// (a Declare of a name declared publicly before is dropped, a ReDim of a global declares no
// local). The stamp is glued to the section's path as " SIZE NANOS CONTEXT CHECK", where an
// older reader passes it over; CHECK is the section's checksum.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host_files.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::persist {

// " SIZE NANOS" of the file as it is now; empty when it cannot be read.
std::string FileStampText(const Analysis& analysis, const std::string& path);
// The same of a file's status read already.
std::string FileStampText(const platform::FileStat& stat);

// The context of phase 1 summed over names, so that their order does not count.
class PhaseOneContext {
 public:
  void AddPublicDeclare(std::string_view name) { sum_ += Term('d', name); }
  void AddGlobal(std::string_view name) { sum_ += Term('g', name); }
  uint32_t sum() const { return sum_; }

 private:
  static uint32_t Term(char kind, std::string_view name);
  uint32_t sum_ = 0;
};

// A section's stamp as read back.
struct SectionStamp {
  std::string fileStamp;  // " SIZE NANOS"
  uint32_t context = 0;
  uint32_t checksum = 0;
  std::size_t checkOffset = 0;  // of " CHECK" within the trailer
};

// False for a trailer that is not a stamp (an older file has none).
bool ParseSectionStamp(std::string_view trailer, SectionStamp* stamp);

}  // namespace vexilo::persist
