// The changes report's sections, in their fixed order.
#include "report/changes_report.h"

#include <string_view>
#include <vector>

#include "engine/analysis.h"
#include "engine/path_utils.h"

namespace vexilo::report {
namespace {

// Writes the title, then calls write once per item in the order given. An empty list gets "None",
// so a section without changes still shows up.
template <typename Item, typename Write>
void Section(ReportWriter& out, std::string_view title, const std::vector<Item>& items,
             Write write) {
  out.OutHeading(title, "");
  if (items.empty()) out.OutLine("None");
  for (const Item& item : items) write(item);
}

void Files(ReportWriter& out, std::string_view title, const std::vector<std::string>& files) {
  Section(out, title, files, [&out](const std::string& name) { out.OutLine(name); });
}

void Procs(ReportWriter& out, std::string_view title,
           const std::vector<query::ChangedItem>& procs) {
  Section(out, title, procs,
          [&out](const query::ChangedItem& proc) { out.OutLine2(proc.name, proc.file); });
}

void Idents(ReportWriter& out, std::string_view title,
            const std::vector<query::ChangedItem>& idents) {
  Section(out, title, idents, [&out](const query::ChangedItem& ident) {
    // The prefix marks constants, as both kinds share the section: a constant MAX is listed as
    // "Const MAX", a variable by its bare name.
    out.OutLine2((ident.isConst ? "Const " : "") + ident.name, ident.file);
  });
}

// Used for rises and drops alike; the title tells the direction. A procedure Load that went from 9
// to 14 reads "Load  14 (was 9)", with its file in the second column.
void Complexity(ReportWriter& out, std::string_view title,
                const std::vector<query::ComplexityChange>& procs) {
  Section(out, title, procs, [&out](const query::ComplexityChange& proc) {
    out.OutLine2(
        proc.name + "  " + std::to_string(proc.now) + " (was " + std::to_string(proc.saved) + ")",
        proc.file);
  });
}

// Each section's lines under its title, as the problem report writes them.
void Problems(ReportWriter& out, std::string_view title, const std::vector<ProblemLine>& lines) {
  out.OutHeading(title, "");
  if (lines.empty()) out.OutLine("None");
  // Points into lines instead of copying the name, which holds as long as the vector is not
  // changed during the loop. Null makes the first line write its section title whatever that title
  // is.
  const std::string* section = nullptr;
  for (const ProblemLine& line : lines) {
    // Compares with the preceding line only, so lines of one section must stand together; if they
    // were scattered, the title would be written again at each return to it.
    if (section == nullptr || *section != line.section) {
      section = &line.section;
      out.OutBoldLine(line.section);
    }
    // An entry with both columns empty adds nothing beyond its section title, which is already out
    // by now.
    if (line.text.empty() && line.where.empty()) continue;
    if (line.where.empty())
      out.OutLine(line.text);
    else
      out.OutLine2(line.text, line.where);
  }
}

}  // namespace

ProjectChanges CompareWithSaved(Analysis& saved, const Analysis& now,
                                const query::FileChangedTest& changed) {
  // These copies must come before the comparisons below, which read saved. They overwrite the
  // caller's object, so afterwards it no longer holds the project data it came with.
  saved.Project = now.Project;
  saved.HasDefaultIcon = now.HasDefaultIcon;
  saved.ProjectPath = now.ProjectPath;
  return {FileNameOnly(now.ProjectPath), query::CompareAnalyses(saved, now, changed),
          CompareProblems(saved, now)};
}

// The sections follow the same order as the keys in ChangesJson; a section added to one form needs
// its counterpart in the other.
void ChangesReport(ReportWriter& out, const ProjectChanges& c) {
  const query::AnalysisChanges& t = c.tables;
  // The threshold in the two complexity titles is taken from the constant, so the wording follows
  // when it changes: a step of 5 would give "Complexity Up By 5 Or More".
  const std::string step = std::to_string(query::kComplexityStep);
  out.BeginReport();
  out.OutHeading("PROJECT: " + c.project, "CHANGES SINCE SAVED ANALYSIS");
  Files(out, "Files Added", t.filesAdded);
  Files(out, "Files Removed", t.filesRemoved);
  Files(out, "Files Changed", t.filesChanged);
  Procs(out, "Procedures Added", t.procsAdded);
  Procs(out, "Procedures Removed", t.procsRemoved);
  Procs(out, "Procedures That Became Dead", t.procsDead);
  Procs(out, "Procedures That Became Alive", t.procsAlive);
  Idents(out, "Variables And Constants That Became Dead", t.identsDead);
  Idents(out, "Variables And Constants That Became Alive", t.identsAlive);
  Complexity(out, "Complexity Up By " + step + " Or More", t.complexityUp);
  Complexity(out, "Complexity Down By " + step + " Or More", t.complexityDown);
  Problems(out, "New Problems", c.problems.added);
  Problems(out, "Gone Problems", c.problems.gone);
  out.EndReport();
}

}  // namespace vexilo::report
