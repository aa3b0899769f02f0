// Local names of a procedure: its parameters and its Dim, Static, ReDim and Const lines.
#pragma once

#include <cstdint>
#include <string_view>

namespace vexilo {

class Analysis;
struct ScanDeferrals;

// A line inside a procedure beginning with "redim ", "static ", "dim " or "const ". With
// deferrals, a ReDim name that the file declares no identifier of is kept and noted there.
void ParseLocalDecl(Analysis& analysis, std::string_view line, int32_t procIdx,
                    ScanDeferrals* deferrals = nullptr);
// A procedure header: the names of its parameter list.
void ParseParams(Analysis& analysis, std::string_view line, int32_t procIdx);

}  // namespace vexilo
