// JSON form of the tables: element k of each array is entry k + 1; scratch fields are left
// out and relation lists hold their used entries only.
#include "engine/table_dump.h"

#include "engine/analysis.h"
#include "engine/text_utils.h"
#include "platform/source_code_page.h"

namespace vexilo {
namespace {

using Json = nlohmann::ordered_json;

// Serves both kinds of relation list, the fixed array and the sparse one, since it needs just
// Count() and Item(). Entries are numbered from 1, so the loop runs to Count() inclusive and the
// unused slot 0 of a fixed array stays out.
template <typename Relations>
Json List(const Relations& list) {
  // Made an array explicitly: a default Json is null, and an empty list would then be written as
  // null instead of [].
  Json out = Json::array();
  for (int i = 1; i <= list.Count(); ++i) out.push_back(list.Item(i));
  return out;
}

// The records as JSON, their texts decoded from one code page.
class RecordJson {
 public:
  explicit RecordJson(int codePage) : codePage_(codePage) {}

  // Trailing blanks are cut from the source bytes first, then the rest is decoded. The result is a
  // string of its own, so the JSON holds no view into the text pool.
  std::string Text(std::string_view value) const {
    return platform::DecodeToUtf8(codePage_, TrimTrailingSpaces(value));
  }
  Json FileJson(const FileRecord& f) const;
  Json ProcJson(const ProcRecord& p) const;
  Json IdentJson(const IdentRecord& i) const;
  Json ControlJson(const ControlRecord& c) const;
  Json DeclareJson(const DeclareRecord& d) const;

 private:
  int codePage_;
};

// Leaves out InTree. Indexes are written as stored, from 1, so a reader subtracts one: FirstProc 3
// is element 2 of Procs, and 0 means none. Version is a float widened to double, so 1.1 appears as
// 1.100000023841858.
Json RecordJson::FileJson(const FileRecord& f) const {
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

// Used for the entries of Procs and, through DeclareJson, for the procedure nested in each
// Declare; a key changed here changes both. InTree is left out here too.
Json RecordJson::ProcJson(const ProcRecord& p) const {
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

// The three texts come from accessors that find them in one shared pool block; an identifier
// without texts gives three empty strings.
Json RecordJson::IdentJson(const IdentRecord& i) const {
  return Json{{"Name", Text(i.Name())}, {"TypeName", Text(i.TypeName())}, {"IsConst", i.IsConst},
              {"IsGlobal", i.IsGlobal}, {"Extra", Text(i.Extra())},       {"FileIdx", i.FileIdx},
              {"IsAlive", i.IsAlive},   {"RefFiles", List(i.RefFiles)}};
}

Json RecordJson::ControlJson(const ControlRecord& c) const {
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

// The nested Proc carries a FileIdx of its own beside the one of the Declare; both are written as
// they stand.
Json RecordJson::DeclareJson(const DeclareRecord& d) const {
  return Json{{"AliasName", Text(d.AliasName)},
              {"Proc", ProcJson(d.Proc)},
              {"FileIdx", d.FileIdx},
              {"DeclText", Text(d.DeclText)}};
}

// Starts at 1 to skip the placeholder entry 0 and stops at the smaller of count and the last index
// held. With count 5 and a table of size 4, entries 1 to 3 are written; a count of 0 gives [].
template <typename Records, typename Convert>
Json Table(const Records& table, int64_t count, Convert convert) {
  Json out = Json::array();
  for (int64_t k = 1; k <= count && k < static_cast<int64_t>(table.size()); ++k)
    out.push_back(convert(table[k]));
  return out;
}

}  // namespace

// The key order in the output is the order of the assignments below, because ordered_json keeps
// insertion order.
nlohmann::ordered_json DumpTables(const Analysis& a, int codePage) {
  const RecordJson json(codePage);
  Json dump;
  dump["Files"] = Table(a.Files, a.NumFiles, [&](const FileRecord& f) { return json.FileJson(f); });
  dump["Procs"] = Table(a.Procs, a.NumProcs, [&](const ProcRecord& p) { return json.ProcJson(p); });
  dump["Idents"] =
      Table(a.Idents, a.NumIdents, [&](const IdentRecord& i) { return json.IdentJson(i); });
  dump["Controls"] =
      Table(a.Controls, a.NumCtrls, [&](const ControlRecord& c) { return json.ControlJson(c); });
  dump["Declares"] =
      Table(a.Declares, a.NumDeclares, [&](const DeclareRecord& d) { return json.DeclareJson(d); });
  // Each element is a bare string, not an object. The parentheses matter: with braces, Json may
  // take the single value as a one-element array.
  dump["LocalNames"] = Table(a.LocalNames, a.NumLocals,
                             [&](const LocalNameRecord& l) { return Json(json.Text(l.Name)); });
  dump["PublicProcs"] = Table(a.PublicProcs, a.NumPublicProcs, [&](const PublicProcEntry& p) {
    return Json{{"Name", json.Text(p.Name)}, {"ProcIdx", p.ProcIdx}};
  });
  // A single record, so an object rather than an array.
  dump["Project"] = Json{{"Title", json.Text(a.Project.Title)},
                         {"HasTitle", a.Project.HasTitle},
                         {"IconForm", json.Text(a.Project.IconForm)}};
  dump["AnalysisPhase"] = a.AnalysisPhase;
  dump["TotalBytes"] = a.TotalBytes;
  dump["TotalLines"] = a.TotalLines;
  return dump;
}

}  // namespace vexilo
