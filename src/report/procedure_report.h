// The section that describes one procedure: its listing (the comments around its header),
// the procedures that call it and those it calls; and the whole report of one procedure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/phase1/source_reader.h"
#include "report/report_result.h"
#include "report/report_writer.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::report {

// Writes procedure sections for one report. It keeps the source file read last, so that a
// list of every procedure reads each file once; callers come from the query layer's index.
class ProcSections {
 public:
  explicit ProcSections(const Analysis& analysis, ReportFlags flags = {});

  // lineCount lines of the procedure's source from byte position (1-based; 0 is the file's
  // first byte) in the source font; code lines bold, comment and blank lines plain. A DLL
  // procedure gives the text of its Declare statement. A missing or shorter file ends the
  // listing silently.
  void Source(ReportWriter& out, int32_t procIdx, int64_t position, int32_t lineCount);
  // The procedure's section, as the flags ask.
  void Report(ReportWriter& out, int32_t procIdx);

 private:
  void RelatedProc(ReportWriter& out, int32_t procIdx, int32_t other) const;
  bool OpenSource(const std::string& path);

  const Analysis& a_;
  ReportFlags flags_;
  std::string sourcePath_;
  bool sourceRead_ = false;
  SourceReader source_;
};

void ProcSource(ReportWriter& out, const Analysis& analysis, int32_t procIdx, int64_t position,
                int32_t lineCount);
void ProcReport(ReportWriter& out, const Analysis& analysis, int32_t procIdx,
                const ReportFlags& flags = {});

// A whole report of one procedure section; nothing for an index that names no procedure.
void SingleProcReport(ReportWriter& out, const Analysis& analysis, int32_t procIdx);
// The Report menu's "Procedure details" for the selected procedure (0: none selected):
// refused before phase 1 has ended and, without a message, without a selection.
ReportResult ProcedureDetailsReport(ReportWriter& out, const Analysis& analysis, int32_t procIdx);

}  // namespace vexilo::report
