// The project's graphs written as Graphviz DOT: the files with the Needs relation between
// them, and the calls between procedures (every one, or one file's with their neighbours in
// other files). Each node carries an id ("file7", "proc12": the tables' index) that the
// rendered SVG keeps, so a picture can be mapped back to the tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/source_code_page.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::exports {

struct DotOptions {
  int codePage = platform::kDefaultCodePage;  // the names' code page
  // A node's link (a page of a site, say); empty or unset for none.
  std::function<std::string(int32_t fileIdx)> fileLink;
  std::function<std::string(int32_t procIdx)> procLink;
};

// The text as a DOT double-quoted string, quotes included: quotes and backslashes escaped,
// line ends written as DOT's centred line breaks.
std::string DotQuoted(std::string_view text);

// The node ids, as the SVG holds them; 0 for an id of neither form.
std::string FileNodeId(int32_t fileIdx);
std::string ProcNodeId(int32_t procIdx);
int32_t FileOfNodeId(std::string_view id);
int32_t ProcOfNodeId(std::string_view id);

// The edges a graph draws at most: beyond them the nodes most pointed to lose their incoming
// edges, their labels saying how many point to them, so that the layout stays quick and the
// picture readable.
inline constexpr std::size_t kMaxDrawnEdges = 250;

// One node per file of the project but its form resource files: forms, modules, DLLs and
// control libraries in shapes of their own, Basic files saved as binary marked; forms and
// modules in clusters, an edge from each file to every file it needs, laid out top-down.
std::string FileGraphDot(const Analysis& analysis, const DotOptions& options = {});

// The procedures of a whole-project call graph beyond which it is refused.
inline constexpr int32_t kMaxReadableCallGraph = 400;

// Whether the call graph of fileIdx (0: the whole project) can be drawn to be read; false
// with the polite refusal when not.
bool CallGraphReadable(const Analysis& analysis, int32_t fileIdx, std::string* refusal);

// The procedures of file fileIdx (0: of every file) and their calls, declarations sections
// left out; for one file, the callers and callees in other files as boundary nodes. Dead
// procedures are grey; DLL procedures are leaves of their own shape.
std::string CallGraphDot(const Analysis& analysis, int32_t fileIdx, const DotOptions& options = {});

}  // namespace vexilo::exports
