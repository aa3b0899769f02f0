// The names of the site's pages, pictures and anchors. No name from a project becomes a path
// as it stands: a file's page is named by its table index and its name cut down to lower-case
// letters, digits and hyphens, which every file system takes and no two files share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexilo {
class Analysis;
}

namespace vexilo::exports {

inline constexpr const char* kIndexPage = "index.html";
inline constexpr const char* kVariablesPage = "variables.html";
inline constexpr const char* kCallTreePage = "calltree.html";
inline constexpr const char* kStyleSheet = "site.css";
inline constexpr const char* kFileGraphPicture = "files.svg";
// The anchor of a file's declarations section.
inline constexpr const char* kDeclarationsAnchor = "declarations";

// "3-mainform-frm" for file 3, C:\APP\MAINFORM.FRM.
std::string PageStem(const Analysis& analysis, int32_t fileIdx);
// The stem and ".html".
std::string FilePage(const Analysis& analysis, int32_t fileIdx);
// The picture of the file's call graph: "calls-" + stem + ".svg".
std::string CallGraphPicture(const Analysis& analysis, int32_t fileIdx);

// An anchor made of a prefix and a name from the sources: ASCII letters, digits and "_"
// kept, every other byte as "-HH". Ids of different kinds have different prefixes, so a
// procedure named like a line anchor never meets it.
std::string NameAnchor(std::string_view prefix, std::string_view name);
// "line-12": line 12 of the file as phase 1 counts them.
std::string LineAnchor(int32_t line);
// "declarations" for a declarations record, else "proc-" and the name.
std::string ProcAnchor(const Analysis& analysis, int32_t procIdx);
// "decl-" and the lower-cased name: where a declarations section first names it.
std::string DeclAnchor(std::string_view name);

}  // namespace vexilo::exports
