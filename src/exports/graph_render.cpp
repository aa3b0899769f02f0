// The Graphviz calls. Its error reporting is global state, so one graph is drawn at a time;
// and its text layout keeps the last font name of the context it was given, so one context
// serves every graph of the process: freeing it would leave that name dangling.
#include "exports/graph_render.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <mutex>

namespace vexilo::exports {
namespace {

std::mutex graphvizLock;
std::string* graphvizMessages = nullptr;

// Made on first use (the plugins load then) and kept to the process's end.
GVC_t* Context() {
  static GVC_t* const context = gvContext();
  return context;
}

// Graphviz's errors and warnings, collected instead of written to standard error.
int CollectMessage(char* text) {
  if (graphvizMessages != nullptr && text != nullptr) *graphvizMessages += text;
  return 0;
}

// Graphviz's last message without the line end it is written with.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text.empty() ? std::string("Graphviz could not draw the graph.") : text;
}

bool Render(GVC_t* gvc, Agraph_t* graph, const char* renderer, std::string* out) {
  if (gvLayout(gvc, graph, "dot") != 0) return false;
  char* data = nullptr;
  unsigned int length = 0;
  const bool rendered = gvRenderData(gvc, graph, renderer, &data, &length) == 0;
  if (rendered && data != nullptr) out->assign(data, length);
  gvFreeRenderData(data);
  gvFreeLayout(gvc, graph);
  return rendered;
}

}  // namespace

bool GraphFormatNamed(const std::string& name, GraphFormat* format) {
  if (name == "dot")
    *format = GraphFormat::Dot;
  else if (name == "svg")
    *format = GraphFormat::Svg;
  else if (name == "png")
    *format = GraphFormat::Png;
  else
    return false;
  return true;
}

bool RenderGraph(const std::string& dot, GraphFormat format, std::string* out, std::string* error) {
  out->clear();
  if (format == GraphFormat::Dot) {
    *out = dot;
    return true;
  }
  const std::lock_guard<std::mutex> lock(graphvizLock);
  std::string messages;
  graphvizMessages = &messages;
  const agusererrf before = agseterrf(CollectMessage);
  GVC_t* gvc = Context();
  Agraph_t* graph = agmemread(dot.c_str());
  bool rendered = false;
  if (graph != nullptr) {
    rendered = Render(gvc, graph, format == GraphFormat::Svg ? "svg" : "png:cairo", out);
    agclose(graph);
  }
  agseterrf(before);
  graphvizMessages = nullptr;
  if (!rendered) *error = Trimmed(messages);
  return rendered;
}

}  // namespace vexilo::exports
