// The changes report's JSON form.
#include "report/changes_json.h"

#include <vector>

namespace vexilo::report {
namespace {

using Json = nlohmann::ordered_json;

Json Procs(const std::vector<query::ChangedItem>& procs) {
  // Starts as an explicit array because a default Json is null: with no items a script gets []
  // rather than null.
  Json list = Json::array();
  for (const query::ChangedItem& proc : procs)
    list.push_back({{"name", proc.name}, {"file", proc.file}});
  return list;
}

// Constants and variables share one list, so a script tells them apart by "kind", where the text
// report puts "Const " before the name.
Json Idents(const std::vector<query::ChangedItem>& idents) {
  Json list = Json::array();
  for (const query::ChangedItem& ident : idents)
    list.push_back({{"name", ident.name},
                    {"file", ident.file},
                    {"kind", ident.isConst ? "constant" : "variable"}});
  return list;
}

Json Complexity(const std::vector<query::ComplexityChange>& procs) {
  Json list = Json::array();
  for (const query::ComplexityChange& proc : procs)
    list.push_back(
        {{"name", proc.name}, {"file", proc.file}, {"saved", proc.saved}, {"now", proc.now}});
  return list;
}

// Each line repeats its section, so the list stays flat. A line with neither text nor place is
// kept here, though the text report prints just its section title.
Json Problems(const std::vector<ProblemLine>& lines) {
  Json list = Json::array();
  for (const ProblemLine& line : lines)
    list.push_back({{"section", line.section}, {"text", line.text}, {"where", line.where}});
  return list;
}

}  // namespace

// ordered_json writes keys in the order they are first assigned, so the order of these statements
// is the order of the output. No assignment depends on a condition, which keeps the key of an
// empty list present.
Json ChangesJson(const ProjectChanges& c) {
  const query::AnalysisChanges& t = c.tables;
  Json json;
  json["project"] = c.project;
  json["filesAdded"] = t.filesAdded;
  json["filesRemoved"] = t.filesRemoved;
  json["filesChanged"] = t.filesChanged;
  json["proceduresAdded"] = Procs(t.procsAdded);
  json["proceduresRemoved"] = Procs(t.procsRemoved);
  json["proceduresBecameDead"] = Procs(t.procsDead);
  json["proceduresBecameAlive"] = Procs(t.procsAlive);
  json["variablesBecameDead"] = Idents(t.identsDead);
  json["variablesBecameAlive"] = Idents(t.identsAlive);
  json["complexityUp"] = Complexity(t.complexityUp);
  json["complexityDown"] = Complexity(t.complexityDown);
  json["problemsNew"] = Problems(c.problems.added);
  json["problemsGone"] = Problems(c.problems.gone);
  return json;
}

}  // namespace vexilo::report
