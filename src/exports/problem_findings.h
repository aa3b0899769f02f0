// The problem report's findings as records: one per line of its sections, with the place in
// the sources each one is about, for the exports that point editors at them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexilo {
class Analysis;
}

namespace vexilo::exports {

// The report's sections, in its order.
enum class ProblemRule : uint8_t {
  BinarySource,
  NoOptionExplicit,
  DeadProcedure,
  DeadVariable,
  DeadConstant,
  FormWithoutIcon,
  ExeIconMissing,
  ExeTitleMissing,
};
inline constexpr int kProblemRuleCount = 8;

struct ProblemFinding {
  ProblemRule rule = ProblemRule::BinarySource;
  int32_t fileIdx = 0;   // the Files entry; 0 for the project file
  int32_t codeLine = 0;  // a line counted as phase 1 counts them (a DeclLine); 0 for none
  int64_t linePos = 0;   // else the 1-based file position of the line; 0 for none
  std::string message;   // names as the tables hold them
};

// Every finding of the sections whose analysis phase has ended, section by section in the
// report's order. A declarations section that cannot be read leaves its variables and
// constants without a line.
std::vector<ProblemFinding> ProblemFindings(const Analysis& analysis);

}  // namespace vexilo::exports
