// Writing the graphs: the layout is Graphviz's (dot, ranks by the edges); this file only
// decides what the nodes and edges are and how each kind looks.
#include "exports/graph_dot.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/query/callers.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"

namespace vexilo::exports {
namespace {

// Stands at the head of both graphs, as DOT defaults apply to the nodes and edges that follow. A
// node that sets its own style replaces style=filled, so it must repeat "filled" or lose its fill
// colour.
constexpr const char* kGraphDefaults =
    "  graph [fontname=\"DejaVu Sans\", fontsize=11, nodesep=0.25, ranksep=0.45];\n"
    "  node [fontname=\"DejaVu Sans\", fontsize=10, style=filled, fillcolor=white, "
    "height=0.3];\n"
    "  edge [color=\"#505050\", arrowsize=0.6];\n";

// Reads the table index out of a node id: with the prefix "file", "file7" gives 7, while "proc7",
// "file", "file7x", "file0" and a number too large for int32_t all give 0. The tables count from
// 1, so 0 is free to mean none.
int32_t IndexAfter(std::string_view id, std::string_view prefix) {
  if (!id.starts_with(prefix)) return 0;
  const std::string_view digits = id.substr(prefix.size());
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return 0;
  return value > 0 ? value : 0;
}

// Trailing spaces are cut from the raw bytes before decoding; the result is UTF-8, which Graphviz
// expects by default.
std::string Decoded(const DotOptions& options, std::string_view bytes) {
  return platform::DecodeToUtf8(options.codePage, TrimTrailingSpaces(bytes));
}

using Edge = std::pair<int32_t, int32_t>;

// The nodes that too many edges point to, by how many do: the edges into them are left out
// (their labels give the count) until at most kMaxDrawnEdges remain, most pointed-to first.
// Past a few hundred edges the layout takes minutes and the picture is a tangle, while the
// files everything needs (a project's global module, say) are what makes the edges many.
std::map<int32_t, int> Hubs(const std::vector<Edge>& edges) {
  std::map<int32_t, int> into;
  for (const auto& [from, to] : edges) ++into[to];
  // The negated count makes a plain ascending sort put the largest count first; ties go to the
  // lower index, so the same edges always give the same hubs.
  std::vector<std::pair<int, int32_t>> order;
  for (const auto& [node, count] : into) order.emplace_back(-count, node);
  std::sort(order.begin(), order.end());
  std::map<int32_t, int> hubs;
  std::size_t left = edges.size();
  for (const auto& [negative, node] : order) {
    // With 300 edges and nodes that 40, 30 and 5 of them enter, the first two become hubs (300,
    // 260, 230) and the third keeps its edges. At 250 edges or fewer there are no hubs.
    if (left <= kMaxDrawnEdges) break;
    hubs[node] = -negative;
    // An edge has exactly one target, so no edge is subtracted twice.
    left -= static_cast<std::size_t>(-negative);
  }
  return hubs;
}

// Drops only the edges into a hub; those that leave it are still drawn. The id function turns
// indices into node ids, so both graphs share this code.
std::string EdgeLines(const std::vector<Edge>& edges, const std::map<int32_t, int>& hubs,
                      std::string (*id)(int32_t)) {
  std::string out;
  for (const auto& [from, to] : edges)
    if (!hubs.contains(to)) out += "  " + id(from) + " -> " + id(to) + ";\n";
  return out;
}

// 0 for a node that is no hub, which the node writers take as "no count in the label".
int HubCount(const std::map<int32_t, int>& hubs, int32_t node) {
  const auto at = hubs.find(node);
  return at != hubs.end() ? at->second : 0;
}

// The attributes every node has: its id, its label and its link.
std::string NodeLine(const std::string& id, const std::string& label, const std::string& link,
                     const std::string& look) {
  // The id is also given as an attribute because Graphviz would otherwise number the SVG elements
  // itself, and FileOfNodeId and ProcOfNodeId could not map them back.
  std::string line = "    " + id + " [id=" + DotQuoted(id) + ", label=" + DotQuoted(label);
  if (!link.empty()) line += ", URL=" + DotQuoted(link) + ", target=\"_top\"";
  if (!look.empty()) line += ", " + look;
  return line + "];\n";
}

// What a file is in the file graph.
enum class FileShape { Form, Module, Dll, ControlLibrary, Resource, Other };

// The order of the tests matters: a library is a Dll whatever its extension, and the vbx and frx
// extensions are settled before the form and Basic flags are looked at. A Basic file with the
// extension frm counts as a form even when IsForm is not set.
FileShape ShapeOf(const FileRecord& file) {
  const std::string ext = ToLowerAscii(FileExt(file.Path));
  if (file.IsLibrary) return FileShape::Dll;
  if (ext == "vbx") return FileShape::ControlLibrary;
  if (ext == "frx") return FileShape::Resource;
  if (file.IsForm || (file.IsBasic && ext == "frm")) return FileShape::Form;
  if (file.IsBasic) return FileShape::Module;
  return FileShape::Other;
}

std::string FileLook(FileShape shape, bool binary) {
  std::string look;
  switch (shape) {
    case FileShape::Form:
      look = "shape=box, fillcolor=\"#e8eefc\"";
      break;
    case FileShape::Module:
      look = "shape=note, fillcolor=\"#eaf6e4\"";
      break;
    case FileShape::Dll:
      look = "shape=component, fillcolor=\"#fbf0dc\"";
      break;
    case FileShape::ControlLibrary:
      look = "shape=box3d, fillcolor=\"#f4e8f8\"";
      break;
    case FileShape::Resource:
    case FileShape::Other:
      look = "shape=ellipse";
      break;
  }
  if (binary) look += ", style=\"filled,dashed\", color=\"#b03030\", fontcolor=\"#b03030\"";
  return look;
}

// neededBy is the file's hub count, so it is above 0 only where the incoming edges are left out.
// The line ends put into the label here become DOT line breaks in DotQuoted.
std::string FileNode(const Analysis& a, int32_t f, int neededBy, const DotOptions& options) {
  const FileRecord& file = a.Files[f];
  std::string label = Decoded(options, query::FileNameOf(a, f));
  const bool binary = file.IsBasic && file.IsBinary;
  if (binary) label += "\n(saved as binary)";
  if (neededBy > 0) label += "\n(needed by " + std::to_string(neededBy) + " files)";
  // Calling an unset std::function would throw, hence the test; an empty link makes NodeLine leave
  // out the URL.
  const std::string link = options.fileLink ? options.fileLink(f) : std::string();
  return NodeLine(FileNodeId(f), label, link, FileLook(ShapeOf(file), binary));
}

// The name must begin with "cluster", since dot draws a frame and label only around such
// subgraphs. An empty body gives no text at all, so a project without forms shows no empty Forms
// box.
std::string Cluster(const std::string& name, const std::string& label, const std::string& body) {
  if (body.empty()) return {};
  return "  subgraph " + name + " {\n    label=" + DotQuoted(label) +
         "; style=rounded; color=\"#a0a0a0\";\n" + body + "  }\n";
}

// Tests the index before it reads the record, so entries of call lists can be passed in unchecked.
// A declarations section has an entry in the procedure table but is never a node.
bool IsGraphProc(const Analysis& a, int32_t p) {
  return query::IsProcIndex(a, p) && !a.Procs[p].IsDeclarations;
}

std::string ProcLook(const ProcRecord& proc, bool boundary) {
  std::string look = proc.IsDLL ? "shape=component" : "shape=ellipse";
  if (!proc.IsAlive) look += ", fillcolor=\"#d4d4d4\", color=\"#909090\", fontcolor=\"#606060\"";
  if (boundary) look += ", style=\"filled,dashed\"";
  return look;
}

// A boundary node stands outside the file clusters, so its label has to name its file itself.
std::string ProcNode(const Analysis& a, int32_t p, bool boundary, int calledBy,
                     const DotOptions& options) {
  const ProcRecord& proc = a.Procs[p];
  std::string label = Decoded(options, proc.Name);
  if (boundary) label += "\n(" + Decoded(options, query::FileNameOf(a, proc.FileIdx)) + ")";
  if (calledBy > 0) label += "\n(called by " + std::to_string(calledBy) + ")";
  const std::string link = options.procLink ? options.procLink(p) : std::string();
  return NodeLine(ProcNodeId(p), label, link, ProcLook(proc, boundary));
}

// The nodes of a call graph: the file's own procedures (or all) and the boundary ones.
struct CallNodes {
  // The file's own procedures in table order; OwnClusters relies on that order.
  std::vector<int32_t> own;
  // The same indices as own, for quick lookup.
  std::set<int32_t> ownSet;
  // Neighbours in other files, never in ownSet; empty for the whole project.
  std::set<int32_t> boundary;
};

CallNodes NodesOf(const Analysis& a, int32_t fileIdx) {
  CallNodes nodes;
  for (int32_t p = 1; query::IsProcIndex(a, p); ++p) {
    if (!IsGraphProc(a, p) || (fileIdx != 0 && a.Procs[p].FileIdx != fileIdx)) continue;
    nodes.own.push_back(p);
    nodes.ownSet.insert(p);
  }
  // Here every graph procedure is already an own one, so no neighbour can be left over.
  if (fileIdx == 0) return nodes;
  for (const int32_t p : nodes.own) {
    const ProcRecord& proc = a.Procs[p];
    // Neighbours are gathered in both directions, from the calls an own procedure makes and from
    // its callers; the set keeps one that is both, or is met repeatedly, once.
    for (int k = 1; k <= proc.Calls.Count(); ++k)
      if (IsGraphProc(a, proc.Calls.Item(k)) && !nodes.ownSet.contains(proc.Calls.Item(k)))
        nodes.boundary.insert(proc.Calls.Item(k));
    for (const int32_t caller : query::Callers(a, p))
      if (IsGraphProc(a, caller) && !nodes.ownSet.contains(caller)) nodes.boundary.insert(caller);
  }
  return nodes;
}

// Each own procedure in the cluster of its file, in table order.
std::string OwnClusters(const Analysis& a, const CallNodes& nodes,
                        const std::map<int32_t, int>& hubs, const DotOptions& options) {
  std::string out;
  std::string body;
  int32_t file = -1;
  // Closes the cluster of the current file and empties body for the next. The starting file of -1
  // makes the first call write nothing.
  const auto flush = [&] {
    if (file >= 0)
      out += Cluster("cluster_" + FileNodeId(file), Decoded(options, query::FileNameOf(a, file)),
                     body);
    body.clear();
  };
  for (const int32_t p : nodes.own) {
    if (a.Procs[p].FileIdx != file) {
      flush();
      file = a.Procs[p].FileIdx;
    }
    body += ProcNode(a, p, false, HubCount(hubs, p), options);
  }
  // No change of file follows the last procedure, so its cluster is written here.
  flush();
  return out;
}

// Collects edges in two passes: from own procedures to any node, then from boundary procedures to
// own ones. The two sets are disjoint, so the second pass repeats nothing from the first. If X in
// another file calls own P and also boundary Y, only X to P is drawn; calls between two boundary
// nodes stay out.
std::vector<Edge> CallEdges(const Analysis& a, const CallNodes& nodes) {
  std::vector<Edge> edges;
  for (const int32_t p : nodes.own) {
    const ProcRecord& proc = a.Procs[p];
    for (int k = 1; k <= proc.Calls.Count(); ++k) {
      const int32_t callee = proc.Calls.Item(k);
      // Drops callees that are no nodes, such as declarations sections; otherwise Graphviz would
      // create a bare node for the unknown id.
      if (nodes.ownSet.contains(callee) || nodes.boundary.contains(callee))
        edges.emplace_back(p, callee);
    }
  }
  for (const int32_t caller : nodes.boundary) {
    const ProcRecord& proc = a.Procs[caller];
    for (int k = 1; k <= proc.Calls.Count(); ++k)
      if (nodes.ownSet.contains(proc.Calls.Item(k))) edges.emplace_back(caller, proc.Calls.Item(k));
  }
  return edges;
}

// What a graph whose hubs lost their incoming edges says about it, at its foot.
std::string HubNote(const std::map<int32_t, int>& hubs, const char* what) {
  if (hubs.empty()) return {};
  return std::string("  label=") +
         DotQuoted(std::string("The edges into ") + what + " marked with a count are left out.") +
         "; labelloc=b; fontsize=10;\n";
}

}  // namespace

// Doubling the backslash keeps a sequence such as \N in a name from being read as a DOT escape,
// while line ends turn into a real one.
std::string DotQuoted(std::string_view text) {
  std::string out = "\"";
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c == '\r' || c == '\n') {
      // A CR LF pair makes one break, not two; a lone CR or LF makes one as well.
      if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
      out += "\\n";
    } else {
      out.push_back(c);
    }
  }
  return out + "\"";
}

std::string FileNodeId(int32_t fileIdx) {
  return "file" + std::to_string(fileIdx);
}

std::string ProcNodeId(int32_t procIdx) {
  return "proc" + std::to_string(procIdx);
}

int32_t FileOfNodeId(std::string_view id) {
  return IndexAfter(id, "file");
}

int32_t ProcOfNodeId(std::string_view id) {
  return IndexAfter(id, "proc");
}

std::string FileGraphDot(const Analysis& a, const DotOptions& options) {
  // One slot more than there are files, because the indices start at 1; slot 0 stays unused.
  std::vector<bool> drawn(static_cast<std::size_t>(a.NumFiles) + 1, false);
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f)
    drawn[f] = ShapeOf(a.Files[f]) != FileShape::Resource;
  // All edges are gathered before any node is written, since the node labels need the counts that
  // Hubs takes from the complete list.
  std::vector<Edge> edges;
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f) {
    const FileRecord& file = a.Files[f];
    for (int k = 1; k <= file.Needs.Count(); ++k) {
      const int32_t used = file.Needs.Item(k);
      // Both ends must be drawn: an edge to a form resource file would bring its node back.
      if (drawn[f] && query::IsFileIndex(a, used) && drawn[used]) edges.emplace_back(f, used);
    }
  }
  const std::map<int32_t, int> hubs = Hubs(edges);
  std::string forms, modules, others;
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f) {
    if (!drawn[f]) continue;
    const FileShape shape = ShapeOf(a.Files[f]);
    const std::string node = FileNode(a, f, HubCount(hubs, f), options);
    (shape == FileShape::Form ? forms : shape == FileShape::Module ? modules : others) += node;
  }
  return "digraph files {\n" + std::string(kGraphDefaults) + HubNote(hubs, "files") +
         Cluster("cluster_forms", "Forms", forms) + Cluster("cluster_modules", "Modules", modules) +
         others + EdgeLines(edges, hubs, FileNodeId) + "}\n";
}

// The limit holds for the whole project only; one file passes uncounted. 400 procedures are
// accepted, 401 refused, and refusal is written only then. CallGraphDot does not check this
// itself, so callers who want the limit must ask here first.
bool CallGraphReadable(const Analysis& a, int32_t fileIdx, std::string* refusal) {
  if (fileIdx != 0) return true;
  int32_t count = 0;
  for (int32_t p = 1; query::IsProcIndex(a, p); ++p) count += IsGraphProc(a, p) ? 1 : 0;
  if (count <= kMaxReadableCallGraph) return true;
  *refusal = "The project has " + std::to_string(count) +
             " procedures: a call graph of more than " + std::to_string(kMaxReadableCallGraph) +
             " cannot be read in one picture. Draw the call graph of one file instead.";
  return false;
}

// Works in a fixed order: the nodes decide which edges count, the edges give the hubs, and the
// hubs give the counts in the labels. Boundary nodes are written outside the clusters, and
// rankdir=LR puts callers to the left of what they call.
std::string CallGraphDot(const Analysis& a, int32_t fileIdx, const DotOptions& options) {
  const CallNodes nodes = NodesOf(a, fileIdx);
  const std::vector<Edge> edges = CallEdges(a, nodes);
  const std::map<int32_t, int> hubs = Hubs(edges);
  std::string boundary;
  for (const int32_t p : nodes.boundary)
    boundary += ProcNode(a, p, true, HubCount(hubs, p), options);
  return "digraph calls {\n" + std::string(kGraphDefaults) + "  rankdir=LR;\n" +
         HubNote(hubs, "procedures") + OwnClusters(a, nodes, hubs, options) + boundary +
         EdgeLines(edges, hubs, ProcNodeId) + "}\n";
}

}  // namespace vexilo::exports
