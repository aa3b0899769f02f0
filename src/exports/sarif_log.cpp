// Building the SARIF log: the tool and its rules, the base directory, then the results with
// the file lines an editor counts (a form's description included).
#include "exports/sarif_log.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/analysis.h"
#include "engine/query/tables.h"
#include "exports/problem_findings.h"
#include "exports/problem_rules.h"
#include "exports/source_lines.h"
#include "platform/source_code_page.h"
#include "platform/version.h"

namespace vexilo::exports {
namespace {

using Json = nlohmann::ordered_json;
// Turns the records of ProblemFindings into one JSON text with a single run. SarifLog builds one
// ProjectPlaces and passes it to Result for each finding, which asks it for the file's relative
// URI and the line to show. ProjectPlaces remembers the sources it has read, so several findings
// in a file cost one read. The base id is written both in the results and in originalUriBaseIds,
// and the two must agree for a viewer to resolve the paths. The ordered JSON type keeps the keys
// in the order they are written here.
constexpr const char* kBaseId = "PROJECTROOT";

// Unreserved characters and "/" stay; every other byte is escaped.
std::string UriEncoded(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : path) {
    // The cast matters twice: isalnum is undefined for negative values other than EOF, and a
    // negative char would give a wrong index into kHex. Byte 0xE9 becomes "%E9", a space "%20".
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// "Vexilo 2.1.05" -> "2.1.05".
std::string ToolVersion() {
  const std::string_view text = kProgramVersion;
  // If the text has no space, find returns npos, and npos + 1 wraps to 0, so the whole text is
  // returned.
  return std::string(text.substr(text.find(' ') + 1));
}

Json Rules() {
  Json rules = Json::array();
  // The list follows the order of ProblemRules, which makes a rule's enum value its index here;
  // Result writes that value as ruleIndex.
  for (const ProblemRuleText& rule : ProblemRules()) {
    rules.push_back({{"id", rule.id},
                     {"name", rule.name},
                     {"shortDescription", {{"text", rule.title}}},
                     {"fullDescription", {{"text", rule.full}}},
                     {"help", {{"text", rule.help}}},
                     {"defaultConfiguration", {{"level", rule.level}}}});
  }
  return rules;
}

// The places of the project's files on disk, as paths relative to the project's directory.
class ProjectPlaces {
 public:
  // OnDisk reads a_, which the initializer list has already set. The directory is kept absolute
  // and normalized, the same form RelativeUri gives the file paths it compares with it.
  explicit ProjectPlaces(const Analysis& a) : a_(a) {
    const std::filesystem::path project = OnDisk(a.ProjectPath);
    projectName_ = project.filename().string();
    dir_ = project.parent_path();
  }
  std::string BaseUri() const {
    std::string dir = dir_.generic_string();
    // The trailing slash marks the base as a directory. Without it, resolving a relative URI would
    // replace the last part of the path instead of adding to it.
    if (dir.empty() || dir.back() != '/') dir += '/';
    return "file://" + UriEncoded(dir);
  }
  std::string RelativeUri(int32_t fileIdx) const {
    if (fileIdx == 0) return UriEncoded(projectName_);
    // The relation is worked out from the path texts alone, without touching the disk. A file in a
    // neighbouring directory comes out with a leading "../".
    return UriEncoded(OnDisk(a_.Files[fileIdx].Path).lexically_relative(dir_).generic_string());
  }
  // A table's path as the file system spells it, absolute.
  std::filesystem::path OnDisk(const std::string& path) const {
    std::filesystem::path resolved(a_.files().Resolve(path));
    if (resolved.is_relative()) resolved = a_.files().CurrentDir() / resolved;
    return resolved.lexically_normal();
  }
  // The editor's line of a finding; 0 when it has none or its file cannot be read.
  int32_t LineOf(const ProblemFinding& finding) {
    // Returns before the cache is touched, so a finding without a place does not cause its file to
    // be read.
    if (finding.codeLine <= 0 && finding.linePos <= 0) return 0;
    // try_emplace reports an insertion only the first time a file is asked for. A failed read is
    // remembered as well: readable stays false, and later findings in that file get 0 without
    // another attempt.
    auto [at, added] = lines_.try_emplace(finding.fileIdx);
    if (added) {
      std::string error;
      at->second.readable = at->second.lines.Read(a_, finding.fileIdx, &error);
    }
    if (!at->second.readable) return 0;
    // codeLine takes precedence; linePos is used only when there is no code line. SourceLines
    // translates either one to the line number an editor shows.
    return finding.codeLine > 0 ? at->second.lines.LineOfCodeLine(finding.codeLine)
                                : at->second.lines.LineAt(finding.linePos);
  }

 private:
  struct FileLines {
    SourceLines lines;
    bool readable = false;
  };
  const Analysis& a_;
  std::string projectName_;
  std::filesystem::path dir_;
  std::map<int32_t, FileLines> lines_;
};

Json Result(const ProblemFinding& finding, ProjectPlaces& places, int codePage) {
  const ProblemRuleText& rule = RuleText(finding.rule);
  Json physical = {
      {"artifactLocation", {{"uri", places.RelativeUri(finding.fileIdx)}, {"uriBaseId", kBaseId}}}};
  // Without a line the region is left out, and the result then refers to the file as a whole.
  if (const int32_t line = places.LineOf(finding); line > 0)
    physical["region"] = {{"startLine", line}};
  // The message holds names in the sources' code page and must be decoded here, because the JSON
  // library's dump throws on strings that are not valid UTF-8.
  return {{"ruleId", rule.id},
          {"ruleIndex", static_cast<int>(finding.rule)},
          {"level", rule.level},
          {"message", {{"text", platform::DecodeToUtf8(codePage, finding.message)}}},
          {"locations", Json::array({{{"physicalLocation", physical}}})}};
}

}  // namespace

std::string SarifLog(const Analysis& a, int codePage) {
  ProjectPlaces places(a);
  Json results = Json::array();
  // RelativeUri indexes Files without a check of its own, so findings with an invalid index are
  // dropped here. Index 0 is let through because it stands for the project file.
  for (const ProblemFinding& finding : ProblemFindings(a))
    if (finding.fileIdx == 0 || query::IsFileIndex(a, finding.fileIdx))
      results.push_back(Result(finding, places, codePage));
  Json run = {
      {"tool", {{"driver", {{"name", "Vexilo"}, {"version", ToolVersion()}, {"rules", Rules()}}}}},
      {"originalUriBaseIds", {{kBaseId, {{"uri", places.BaseUri()}}}}},
      {"columnKind", "utf16CodeUnits"},
      {"results", std::move(results)}};
  const Json log = {{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
                    {"version", "2.1.0"},
                    {"runs", Json::array({std::move(run)})}};
  return log.dump(2) + "\n";
}

bool WriteSarifFile(const Analysis& a, int codePage, const std::string& path, std::string* error) {
  return a.files().WriteFileReplacing(path, SarifLog(a, codePage), error);
}

}  // namespace vexilo::exports
