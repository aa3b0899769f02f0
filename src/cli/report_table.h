// The reports of `vexilo-cli report`: one table of names, switches and writers that the
// parser, the usage text and the writer all read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis.h"
#include "report/call_tree_report.h"
#include "report/report_output.h"
#include "report/report_result.h"
#include "report/report_writer.h"

namespace vexilo::cli {

// What the command line asks of a report.
struct ReportRequest {
  std::string name;
  std::string project;
  std::string fileName, procName;
  std::string output;
  report::OutputFormat format = report::OutputFormat::Text;
  bool formatGiven = false, editor = false, debug = false;
  bool byType = false, details = false, used = false, unused = false;
  bool noComments = false, noCallers = false, noCalls = false, byFile = false;
  bool noVariables = false, noConstants = false, noGlobal = false, noModuleLevel = false;
  bool noLive = false, noDead = false;
  // The call tree's limit: lines, and megabytes of text; 0 for none.
  int64_t maxLines = report::CallTreeLimit{}.maxLines;
  int64_t maxSizeMB = report::CallTreeLimit{}.maxBytes >> 20;
};

// The file and procedure the request named, as table indexes; 0 when none was named.
struct ReportSelection {
  int32_t fileIdx = 0;
  int32_t procIdx = 0;
};

// A switch of a report and the request field it sets.
struct ReportSwitch {
  const char* flag;
  bool ReportRequest::*field;
};

// A value option and the request field it fills.
struct ReportValueOption {
  const char* flag;
  std::string ReportRequest::*field;
};

// A number option (0 or more) and the request field it fills.
struct ReportNumberOption {
  const char* flag;
  const char* value;  // the usage text's name of the value
  int64_t ReportRequest::*field;
};

inline constexpr ReportValueOption kFileOption{"--file", &ReportRequest::fileName};
inline constexpr ReportValueOption kProcedureOption{"--procedure", &ReportRequest::procName};

using ReportWriteFn = report::ReportResult (*)(report::ReportWriter& out, const Analysis& a,
                                               const ReportRequest& r, const ReportSelection& s);

struct ReportKind {
  const char* name;
  std::vector<ReportSwitch> switches;
  std::vector<ReportNumberOption> numbers;
  // The value option the report cannot do without; null when there is none.
  const ReportValueOption* required;
  // The usage text's account of its options when its switches do not say it all; null when
  // they do.
  const char* usage;
  ReportWriteFn write;
  // Why a request the switches allow makes no sense for this report (empty when it does), a
  // usage error; null when every request does.
  std::string (*refusal)(const ReportRequest& r) = nullptr;
};

// Every report, in the order the usage text names them.
const std::vector<ReportKind>& Reports();
// The report called name; null when there is none.
const ReportKind* FindReport(std::string_view name);
// The switch of any report called flag; null when no report has it. A report ignores the
// switches of the others.
const ReportSwitch* FindReportSwitch(std::string_view flag);
// The number option of any report called flag; null when no report has it.
const ReportNumberOption* FindReportNumberOption(std::string_view flag);

// The report command's entry of the usage text.
std::string ReportUsage();

}  // namespace vexilo::cli
