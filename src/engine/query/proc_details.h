// What the procedure details window shows of one procedure: its caption, the figures that
// phase 2 gives (dead, complexity), the lines of its two call lists and its history line.
// The window keeps a copy of the procedure's record taken when it was asked to show it; the
// figures and the call lists come from the live table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/records.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::query {

// A line of a browsing list and the Procs index it carries; 0 for a note such as "Not
// analyzed yet".
struct ProcLine {
  std::string text;
  int32_t procIdx = 0;
};

// "Function" or "Sub", with "Private " before it for a procedure of a module that is not
// public; empty for a declarations record or an index that names no procedure.
std::string CallKindText(const Analysis& analysis, int32_t procIdx);

// A line of a call list: name, TAB, kind, TAB, the file name without directory when the
// procedure's file is not shownFile (else empty).
ProcLine CallLine(const Analysis& analysis, int32_t procIdx, int32_t shownFile);

// The window caption: the bare name of a declarations record; "Event: " and the name of an
// event procedure; else "Function: " or "Sub: " with the name, after "DLL " for a DLL
// procedure.
std::string ProcCaption(const Analysis& analysis, int32_t procIdx, const ProcRecord& shown);

struct ProcDetails {
  std::string caption;
  std::string name;
  std::string fileName;  // without directory
  std::string dead;
  std::string complexity;
  std::string codeLines;
  // The lists need phase 2; the calls list also a procedure that is not a DLL's.
  bool calledByEnabled = false;
  bool callsEnabled = false;
  std::vector<ProcLine> calls;     // in the order of the Calls list
  std::vector<ProcLine> calledBy;  // in table order, once per call
  ProcLine historyLine;            // name, TAB, file name
  bool hypertextAllowed = false;   // not a DLL procedure
};

// Everything the window shows of procIdx but its declaration line. shown: the copy of the
// record the window keeps (used when the table no longer holds procIdx).
ProcDetails DescribeProc(const Analysis& analysis, int32_t procIdx, const ProcRecord& shown);

}  // namespace vexilo::query
