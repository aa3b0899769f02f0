// The report table and the usage text built from it.
#include "cli/report_table.h"

#include <utility>

#include "report/call_tree_report.h"
#include "report/file_list_report.h"
#include "report/file_report.h"
#include "report/identifier_list.h"
#include "report/local_definitions_report.h"
#include "report/problem_report.h"
#include "report/procedure_list_report.h"
#include "report/procedure_report.h"
#include "report/summary_report.h"
#include "report/unused_locals_report.h"
#include "report/variables_report.h"

namespace vexilo::cli {
namespace {

using report::ReportResult;
using report::ReportWriter;

// Sorted by name unless --by-type is given. The writers share one signature so that the table can
// hold them side by side; this one returns a default ReportResult of its own.
ReportResult WriteFiles(ReportWriter& out, const Analysis& a, const ReportRequest& r,
                        const ReportSelection&) {
  report::FileListReport(
      out, a,
      {r.byType ? report::FileListOrder::ByType : report::FileListOrder::ByName, r.details});
  return {};
}

ReportResult WriteProcedures(ReportWriter& out, const Analysis& a, const ReportRequest& r,
                             const ReportSelection&) {
  report::ProcedureListOptions options;
  // Neither --used nor --unused lists both.
  options.usedProcs = r.used || !r.unused;
  // Together the two lines give: no switch, both lists; --used, only used ones; --unused, only
  // unused ones; both switches, both lists again.
  options.unusedProcs = r.unused || !r.used;
  // The switches take parts away, so each is negated into an option that is on by default.
  options.comments = !r.noComments;
  options.callingProcs = !r.noCallers;
  options.calledProcs = !r.noCalls;
  return report::ProcedureListReport(out, a, options);
}

// Without --by-file only the globals are listed, by name; the switch changes what is covered as
// well as the order.
ReportResult WriteVars(ReportWriter& out, const Analysis& a, const ReportRequest& r,
                       const ReportSelection&) {
  report::VariablesOptions options;
  options.listType =
      r.byFile ? report::VarsListType::AllByFile : report::VarsListType::GlobalsByName;
  return report::VariablesReport(out, a, options);
}

// Each --no- switch clears one filter flag. Pairs that would leave nothing to list were refused
// while the arguments were parsed.
ReportResult WriteIdentifiers(ReportWriter& out, const Analysis& a, const ReportRequest& r,
                              const ReportSelection&) {
  report::IdentListOptions options;
  options.filter.variables = !r.noVariables;
  options.filter.constants = !r.noConstants;
  options.filter.global = !r.noGlobal;
  options.filter.moduleLevel = !r.noModuleLevel;
  options.filter.live = !r.noLive;
  options.filter.dead = !r.noDead;
  options.order = r.byFile ? report::IdentOrder::ByFile : report::IdentOrder::ByName;
  return report::IdentifierListReport(out, a, options);
}

// Each filter pair keeps one of its two: refusing both would list nothing.
std::string RefusedIdentifierPair(const ReportRequest& r) {
  const std::pair<bool, const char*> pairs[] = {
      {r.noVariables && r.noConstants, "--no-variables and --no-constants"},
      {r.noGlobal && r.noModuleLevel, "--no-global and --no-module-level"},
      {r.noLive && r.noDead, "--no-live and --no-dead"},
  };
  // Returns at the first pair given in full, so one message names one pair. The empty string at
  // the end means no objection, which is what ParseReportArgs expects of a refusal.
  for (const auto& [both, flags] : pairs)
    if (both) return std::string("report identifiers takes at most one of ") + flags;
  return {};
}

ReportResult WriteLocalDefinitions(ReportWriter& out, const Analysis& a, const ReportRequest&,
                                   const ReportSelection&) {
  report::LocalDefinitionsReport(out, a);
  return {};
}

ReportResult WriteFile(ReportWriter& out, const Analysis& a, const ReportRequest&,
                       const ReportSelection& s) {
  // fileIdx is not 0 here: the table makes --file a required option, and RunReportCommand stops
  // when the name is not found.
  return report::FileDetailsReport(out, a, s.fileIdx);
}

ReportResult WriteProcedure(ReportWriter& out, const Analysis& a, const ReportRequest&,
                            const ReportSelection& s) {
  // procIdx is valid for the same reason, with --procedure as the required option. A --file given
  // too has already done its work in narrowing the lookup.
  return report::ProcedureDetailsReport(out, a, s.procIdx);
}

// A named procedure comes before a named file (which then only finds the procedure).
ReportResult WriteCallTree(ReportWriter& out, const Analysis& a, const ReportRequest& r,
                           const ReportSelection& s) {
  report::CallTreeLimit limit;
  limit.maxLines = r.maxLines;
  // Megabytes to bytes: 2 becomes 2097152. Zero stays zero, so "0 for none" survives the shift.
  limit.maxBytes = r.maxSizeMB << 20;
  // The cut line names the options that show the rest from where the report stands.
  const std::string raise = "raise the limit (--max-lines N, --max-size MB; 0 for none)";
  // These tests run in the same order as the ones that pick the report below. Keep the two in
  // step, or the hint will suggest a narrowing that the user has already made.
  if (s.procIdx != 0)
    limit.howToSeeTheRest = raise;
  else if (s.fileIdx != 0)
    limit.howToSeeTheRest = "report a single procedure (--procedure NAME), or " + raise;
  else
    limit.howToSeeTheRest =
        "report a single file (--file NAME) or a single procedure (--procedure NAME), or " + raise;
  if (s.procIdx != 0) return report::ProcTreeReport(out, a, s.procIdx, limit);
  if (s.fileIdx != 0) return report::FileProcsTreeReport(out, a, s.fileIdx, limit);
  // Reached only when neither a procedure nor a file was selected, so the tree covers all
  // procedures.
  report::AllProcsTreeReport(out, a, limit);
  return {};
}

ReportResult WriteProblems(ReportWriter& out, const Analysis& a, const ReportRequest&,
                           const ReportSelection&) {
  report::ProblemReport(out, a);
  return {};
}

ReportResult WriteSummary(ReportWriter& out, const Analysis& a, const ReportRequest&,
                          const ReportSelection&) {
  report::SummaryReport(out, a);
  return {};
}

ReportResult WriteUnusedLocals(ReportWriter& out, const Analysis& a, const ReportRequest&,
                               const ReportSelection&) {
  // Passes the report's own result on, so a refusal or message from it reaches RunReportCommand.
  return report::UnusedLocalsReport(out, a);
}

// The usage text's column: entries start at column 20 and run to column 84 at most.
constexpr std::size_t kUsageIndent = 20;
// Measures the text after the indent only; the indent is added when a line is ended and is not
// counted by Fits.
constexpr std::size_t kUsageWidth = 64;

// Lays out the lines of one entry of the usage text.
class UsageLines {
 public:
  // Words, each on the current line while it has room.
  void AddWords(std::string_view text) {
    while (!text.empty()) {
      // For the last word blank is npos, and substr(0, npos) then takes the rest of the text.
      const std::size_t blank = text.find(' ');
      AddWord(text.substr(0, blank));
      // The test for npos is needed: npos + 1 wraps to 0, so the same text would be taken again
      // and the loop would not end.
      text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    }
  }
  // A phrase kept on one line when it fits on one; else its words.
  void AddPhrase(std::string_view phrase) {
    // Starts a new line only if the phrase can fit on an empty one. With 50 characters on the
    // line, a phrase of 20 needs 50 + 1 + 20 = 71, over 64, so it moves down whole. A phrase
    // longer than 64 stays on the current line and is broken into words.
    if (!Fits(phrase) && phrase.size() <= kUsageWidth) EndLine();
    if (Fits(phrase))
      Append(phrase);
    else
      AddWords(phrase);
  }
  // The next text starts a line of its own.
  void EndLine() {
    // Ending an empty line adds nothing, so repeated calls leave no blank lines in the text.
    if (line_.empty()) return;
    text_ += std::string(kUsageIndent, ' ') + line_ + "\n";
    line_.clear();
  }
  // Ends the open line first so that its words are not lost. The text is moved out, so call this
  // once, as the last step.
  std::string Take() {
    EndLine();
    return std::move(text_);
  }

 private:
  bool Fits(std::string_view piece) const {
    // Counts the blank that Append will put before the piece, unless the line is empty. A piece of
    // exactly 64 characters fits on an empty line.
    return (line_.empty() ? 0 : line_.size() + 1) + piece.size() <= kUsageWidth;
  }
  void AddWord(std::string_view word) {
    // A word longer than the width gets a line of its own and runs over it, as words are never
    // split.
    if (!Fits(word)) EndLine();
    Append(word);
  }
  // Does not check the width; its callers decide first whether the line has room.
  void Append(std::string_view piece) {
    if (!line_.empty()) line_ += ' ';
    line_ += piece;
  }

  // The open line, without its indent or line break.
  std::string line_;
  // The finished lines, each with indent and line break.
  std::string text_;
};

constexpr const char* kOutputUsage =
    "                    Output: standard output as a text file gets it, or\n"
    "                    --output FILE [--format text|rtf|write] (text and RTF appended,\n"
    "                    Write replaced), --editor (then open FILE in the associated\n"
    "                    editor), --debug (the debug channel, standard error).\n";

}  // namespace

// The one table behind the parser, the choice of writer and the help text, whose order it sets. An
// entry gives, in order, the name, the switches, the number options, the required option, the
// usage words, the writer and, for identifiers alone, a refusal. It is built on the first call and
// never changed, so pointers into it stay valid until the program ends.
const std::vector<ReportKind>& Reports() {
  static const std::vector<ReportKind> reports = {
      {"files",
       {{"--by-type", &ReportRequest::byType}, {"--details", &ReportRequest::details}},
       {},
       nullptr,
       nullptr,
       WriteFiles},
      {"procedures",
       {{"--used", &ReportRequest::used},
        {"--unused", &ReportRequest::unused},
        {"--no-comments", &ReportRequest::noComments},
        {"--no-callers", &ReportRequest::noCallers},
        {"--no-calls", &ReportRequest::noCalls}},
       {},
       nullptr,
       nullptr,
       WriteProcedures},
      {"vars", {{"--by-file", &ReportRequest::byFile}}, {}, nullptr, nullptr, WriteVars},
      {"identifiers",
       {{"--no-variables", &ReportRequest::noVariables},
        {"--no-constants", &ReportRequest::noConstants},
        {"--no-global", &ReportRequest::noGlobal},
        {"--no-module-level", &ReportRequest::noModuleLevel},
        {"--no-live", &ReportRequest::noLive},
        {"--no-dead", &ReportRequest::noDead},
        {"--by-file", &ReportRequest::byFile}},
       {},
       nullptr,
       nullptr,
       WriteIdentifiers,
       RefusedIdentifierPair},
      {"local-definitions", {}, {}, nullptr, nullptr, WriteLocalDefinitions},
      {"file", {}, {}, &kFileOption, "--file NAME", WriteFile},
      {"procedure", {}, {}, &kProcedureOption, "--procedure NAME [--file NAME]", WriteProcedure},
      {"calltree",
       {},
       {{"--max-lines", "N", &ReportRequest::maxLines},
        {"--max-size", "MB", &ReportRequest::maxSizeMB}},
       nullptr,
       "all procedures, or --file NAME, or --procedure NAME; the tree is cut at",
       WriteCallTree},
      {"problems", {}, {}, nullptr, nullptr, WriteProblems},
      {"summary", {}, {}, nullptr, nullptr, WriteSummary},
      {"unused-locals", {}, {}, nullptr, nullptr, WriteUnusedLocals},
  };
  return reports;
}

// Compares the exact name, case included, and returns null for an unknown one, which the parser
// turns into its message.
const ReportKind* FindReport(std::string_view name) {
  for (const ReportKind& kind : Reports())
    if (name == kind.name) return &kind;
  return nullptr;
}

// Searches all kinds and takes the first match. "--by-file" stands under both vars and
// identifiers, which works because both entries name the byFile field. A flag shared by several
// reports must keep pointing to the same field.
const ReportSwitch* FindReportSwitch(std::string_view flag) {
  for (const ReportKind& kind : Reports())
    for (const ReportSwitch& s : kind.switches)
      if (flag == s.flag) return &s;
  return nullptr;
}

// Like FindReportSwitch, it does not look at which report was asked for; null means that the word
// is no number option.
const ReportNumberOption* FindReportNumberOption(std::string_view flag) {
  for (const ReportKind& kind : Reports())
    for (const ReportNumberOption& option : kind.numbers)
      if (flag == option.flag) return &option;
  return nullptr;
}

// Builds the help from the table, so a new entry there shows up without a change here. One line of
// names comes first, then a phrase for each report that has options.
std::string ReportUsage() {
  UsageLines lines;
  std::string names;
  for (const ReportKind& kind : Reports())
    names += (names.empty() ? "" : ", ") + std::string(kind.name);
  lines.AddWords("Analyse and write one report. NAME: " + names + ".");
  lines.EndLine();
  for (const ReportKind& kind : Reports()) {
    // Starts from the entry's own words, if it has some, and adds the switches after commas. For
    // files this gives "files: --by-type, --details."
    std::string options = kind.usage != nullptr ? kind.usage : "";
    for (const ReportSwitch& s : kind.switches)
      options += (options.empty() ? "" : ", ") + std::string(s.flag);
    // A fresh request supplies the numbers shown in parentheses, so the help states the defaults
    // that the parser really starts from.
    const ReportRequest defaults;
    for (std::size_t i = 0; i < kind.numbers.size(); ++i) {
      const ReportNumberOption& n = kind.numbers[i];
      // The number options read on from the usage words: "the tree is cut at", then " --max-lines
      // N (...)", then " or --max-size MB (...)". A kind with number options therefore needs usage
      // words that lead into them.
      options += std::string(i == 0 ? " " : " or ") + n.flag + " " + n.value + " (" +
                 std::to_string(defaults.*n.field) + ")";
    }
    if (!kind.numbers.empty()) options += ", 0 for none";
    // A report without options, such as summary, gets no phrase and appears only in the list of
    // names.
    if (!options.empty()) lines.AddPhrase(std::string(kind.name) + ": " + options + ".");
  }
  // The heading and the output lines bring their own indent and breaks, so they are joined on
  // outside the layout.
  return "  report NAME [OPTIONS] PROJECT\n" + lines.Take() + kOutputUsage;
}

}  // namespace vexilo::cli
