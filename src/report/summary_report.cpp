// The project summary's counts, gathered in one pass over each table.
#include "report/summary_report.h"

#include <cstdint>
#include <string>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/text_utils.h"
#include "report/table_lookup.h"

namespace vexilo::report {
namespace {

// Turns the analysis tables into a printed summary. CountTables walks the file, procedure and
// identifier tables and tallies record flags into a Counts, from which SummaryReport then prints
// its sections. Basic procedures, private procedures, subs and variables are not tallied but come
// out as a total less its counted part. The analysis phase is not checked, so the figures show
// what the tables hold at the time of the call.
struct Counts {
  int64_t files = 0, libraryFiles = 0, sourceFiles = 0, binaryFiles = 0, forms = 0;
  int64_t codeLines = 0;
  int64_t procs = 0, dllProcs = 0, publicProcs = 0, functions = 0;
  int64_t idents = 0, globals = 0, globalConsts = 0, moduleLevel = 0, moduleConsts = 0;
  // Each file path, DLL procedure and global name takes its length and 4 bytes.
  int64_t symbolBytes = 0;
};

// Entry 0 of each table is skipped, as the loops start at 1. Flags are mostly tested
// independently, so one record can raise several counts.
Counts CountTables(const Analysis& a) {
  Counts n;
  n.files = a.NumFiles;
  for (int32_t f = 1; f <= a.NumFiles && f < static_cast<int32_t>(a.Files.size()); ++f) {
    const FileRecord& file = a.Files[f];
    if (file.IsLibrary) ++n.libraryFiles;
    // Code lines and binary files count only under IsBasic, while a form counts with or without
    // that flag.
    if (file.IsBasic) {
      ++n.sourceFiles;
      n.codeLines += file.CodeLines;
      if (file.IsBinary) ++n.binaryFiles;
    }
    if (file.IsForm) ++n.forms;
    n.symbolBytes += static_cast<int64_t>(file.Path.size()) + 4;
  }
  n.procs = a.NumProcs;
  for (int32_t p = 1; p <= a.NumProcs; ++p) {
    const ProcRecord& proc = a.Procs[p];
    if (proc.IsDLL) {
      ++n.dllProcs;
      // Trimmed first, so that trailing padding does not inflate the estimate: a 10-character name
      // adds 14 bytes.
      n.symbolBytes += static_cast<int64_t>(TrimTrailingSpaces(proc.Name).size()) + 4;
    }
    if (proc.IsPublic) ++n.publicProcs;
    if (proc.IsFunction) ++n.functions;
  }
  n.idents = a.NumIdents;
  for (int32_t i = 1; i <= a.NumIdents; ++i) {
    const IdentRecord& ident = a.Idents[i];
    // Only global identifiers add to the symbol estimate; module-level ones are just counted.
    if (ident.IsGlobal) {
      ++n.globals;
      if (ident.IsConst) ++n.globalConsts;
      n.symbolBytes += static_cast<int64_t>(TrimTrailingSpaces(ident.Name()).size()) + 4;
    } else {
      ++n.moduleLevel;
      if (ident.IsConst) ++n.moduleConsts;
    }
  }
  return n;
}

std::string Num(int64_t value) {
  return std::to_string(value);
}

}  // namespace

void SummaryReport(ReportWriter& out, const Analysis& analysis) {
  const Counts n = CountTables(analysis);
  out.BeginReport();
  out.OutHeading(ProjectTitle(analysis), "SUMMARY");

  out.OutHeading("Files", "");
  out.OutBoldLine("Files: " + Num(n.files));
  out.OutLine("DLL files: " + Num(n.libraryFiles));
  out.OutLine("Source files: " + Num(n.sourceFiles));
  out.OutLine("Files saved as binary: " + Num(n.binaryFiles));

  out.OutHeading("Forms", "");
  out.OutLine("Forms: " + Num(n.forms) + " (max 230)");

  out.OutHeading("Procedures", "");
  out.OutBoldLine("Procedures: " + Num(n.procs));
  out.OutLine("");
  out.OutLine("Procedures, Basic: " + Num(n.procs - n.dllProcs));
  out.OutLine("Procedures, DLL:   " + Num(n.dllProcs));
  out.OutLine("");
  out.OutLine("Procedures, Global:  " + Num(n.publicProcs));
  out.OutLine("Procedures, Private: " + Num(n.procs - n.publicProcs));
  out.OutLine("");
  // DLL procedures are included in both lines: with 50 procedures, 12 of them functions, this
  // prints 38 subs.
  out.OutLine("Subs: " + Num(n.procs - n.functions));
  out.OutLine("Functions: " + Num(n.functions));
  out.OutLine("");
  out.OutLine("Procedures + modules + forms: " + Num(n.procs + n.sourceFiles) + " (max 5200)");

  out.OutHeading("Variables and constants", "");
  out.OutBoldLine("Global and module-level constants and variables: " + Num(n.idents));
  out.OutLine("- Global variables: " + Num(n.globals - n.globalConsts));
  out.OutLine("- Global constants: " + Num(n.globalConsts));
  out.OutLine("- Module-level variables: " + Num(n.moduleLevel - n.moduleConsts));
  out.OutLine("- Module-level constants: " + Num(n.moduleConsts));

  // The estimate below turns 1535 bytes into 1 kB and 1536 into 2 kB.
  out.OutHeading("Global symbol table", "");
  // Kilobytes rounded to the nearest whole number, halves up.
  out.OutLine("Global symbol table size (approx): " + Num((n.symbolBytes + 512) / 1024) +
              " kB (max 64 kB)");

  out.OutHeading("Code size", "");
  out.OutLine("Lines of code: " + Num(n.codeLines));
  // Rounded down, unlike the symbol table size: 2047 bytes print as 1 kB.
  out.OutLine("Bytes of code: " + Num(analysis.TotalBytes / 1024) + " kB");
  out.EndReport();
}

}  // namespace vexilo::report
