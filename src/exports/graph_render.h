// Drawing a DOT graph through Graphviz's library (the dot layout), in this process: no
// program is started.
#pragma once

#include <string>

namespace vexilo::exports {

enum class GraphFormat { Dot, Svg, Png };

// The format a name gives ("dot", "svg", "png"); false for another name.
bool GraphFormatNamed(const std::string& name, GraphFormat* format);

// Lays the graph out and renders it: the DOT text itself for Dot, else the picture's bytes.
// False with Graphviz's message when the text is no graph or cannot be drawn.
bool RenderGraph(const std::string& dot, GraphFormat format, std::string* out, std::string* error);

}  // namespace vexilo::exports
