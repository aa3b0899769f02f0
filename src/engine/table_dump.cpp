// JSON form of the tables: element k of each array is entry k + 1; scratch fields are left
// out and relation lists hold their used entries only.
#include "engine/table_dump.h"

#include "engine/analysis.h"
#include "engine/text_utils.h"
#include "platform/code_page.h"

namespace vexilo {
namespace {

using Json = nlohmann::ordered_json;

std::string Text(std::string_view value) {
  return platform::Windows1252ToUtf8(TrimTrailingSpaces(value));
}

template <typename Relations>
Json List(const Relations& list) {
  Json out = Json::array();
  for (int i = 1; i <= list.Count(); ++i) out.push_back(list.Item(i));
  return out;
}

Json FileJson(const FileRecord& f) {
  return Json{{"Path", Text(f.Path)},
              {"FirstProc", f.FirstProc},
              {"NeededBy", List(f.NeededBy)},
              {"Needs", List(f.Needs)},
              {"IsBasic", f.IsBasic},
              {"IsLibrary", f.IsLibrary},
              {"IsForm", f.IsForm},
              {"FirstCtrl", f.FirstCtrl},
              {"LastCtrl", f.LastCtrl},
              {"HasOptionExplicit", f.HasOptionExplicit},
              {"IsMinimizable", f.IsMinimizable},
              {"IsMDIChild", f.IsMDIChild},
              {"IsMDIForm", f.IsMDIForm},
              {"FormName", Text(f.FormName)},
              {"IsBinary", f.IsBinary},
              {"Version", f.Version},
              {"FirstIdent", f.FirstIdent},
              {"IdentCount", f.IdentCount},
              {"Unchanged", f.Unchanged},
              {"CodeLines", f.CodeLines}};
}

Json ProcJson(const ProcRecord& p) {
  return Json{{"Name", Text(p.Name)},
              {"DeclLine", p.DeclLine},
              {"CommentPos", p.CommentPos},
              {"CommentLines", p.CommentLines},
              {"CodeLines", p.CodeLines},
              {"FileIdx", p.FileIdx},
              {"IsPublic", p.IsPublic},
              {"IsFunction", p.IsFunction},
              {"IsDeclarations", p.IsDeclarations},
              {"IsDLL", p.IsDLL},
              {"Calls", List(p.Calls)},
              {"FirstLocal", p.FirstLocal},
              {"LastLocal", p.LastLocal},
              {"Decisions", p.Decisions},
              {"IsAlive", p.IsAlive}};
}

Json IdentJson(const IdentRecord& i) {
  return Json{{"Name", Text(i.Name())}, {"TypeName", Text(i.TypeName())}, {"IsConst", i.IsConst},
              {"IsGlobal", i.IsGlobal}, {"Extra", Text(i.Extra())},       {"FileIdx", i.FileIdx},
              {"IsAlive", i.IsAlive},   {"RefFiles", List(i.RefFiles)}};
}

Json ControlJson(const ControlRecord& c) {
  return Json{{"Name", Text(c.Name)},
              {"FullName", Text(c.FullName)},
              {"ClassName", Text(c.ClassName)},
              {"Index", c.Index},
              {"IsArray", c.IsArray},
              {"Level", c.Level},
              {"FrxFile", Text(c.FrxFile)},
              {"FrxOffset", c.FrxOffset},
              {"FrxProperty", Text(c.FrxProperty)}};
}

Json DeclareJson(const DeclareRecord& d) {
  return Json{{"AliasName", Text(d.AliasName)},
              {"Proc", ProcJson(d.Proc)},
              {"FileIdx", d.FileIdx},
              {"DeclText", Text(d.DeclText)}};
}

template <typename Records, typename Convert>
Json Table(const Records& table, int64_t count, Convert convert) {
  Json out = Json::array();
  for (int64_t k = 1; k <= count && k < static_cast<int64_t>(table.size()); ++k)
    out.push_back(convert(table[k]));
  return out;
}

}  // namespace

nlohmann::ordered_json DumpTables(const Analysis& a) {
  Json dump;
  dump["Files"] = Table(a.Files, a.NumFiles, FileJson);
  dump["Procs"] = Table(a.Procs, a.NumProcs, ProcJson);
  dump["Idents"] = Table(a.Idents, a.NumIdents, IdentJson);
  dump["Controls"] = Table(a.Controls, a.NumCtrls, ControlJson);
  dump["Declares"] = Table(a.Declares, a.NumDeclares, DeclareJson);
  dump["LocalNames"] =
      Table(a.LocalNames, a.NumLocals, [](const LocalNameRecord& l) { return Json(Text(l.Name)); });
  dump["PublicProcs"] = Table(a.PublicProcs, a.NumPublicProcs, [](const PublicProcEntry& p) {
    return Json{{"Name", Text(p.Name)}, {"ProcIdx", p.ProcIdx}};
  });
  dump["Project"] = Json{{"Title", Text(a.Project.Title)},
                         {"HasTitle", a.Project.HasTitle},
                         {"IconForm", Text(a.Project.IconForm)}};
  dump["AnalysisPhase"] = a.AnalysisPhase;
  dump["TotalBytes"] = a.TotalBytes;
  dump["TotalLines"] = a.TotalLines;
  return dump;
}

}  // namespace vexilo
