// Drawing the site's pictures. A call graph that cannot be drawn stops the pictures: the
// pages then leave their picture links out, so no link leads nowhere.
#include "exports/graph_pictures.h"

#include "engine/analysis.h"
#include "engine/query/tables.h"
#include "exports/graph_dot.h"
#include "exports/graph_render.h"
#include "exports/site_files.h"
#include "exports/site_names.h"

namespace vexilo::exports {
namespace {

// The files the site has a page for: Basic files saved as text.
bool HasPage(const Analysis& a, int32_t fileIdx) {
  const FileRecord* file = query::FileAt(a, fileIdx);
  return file != nullptr && file->IsBasic && !file->IsBinary;
}

bool WritePicture(const std::string& dir, const std::string& name, const std::string& dot,
                  std::string* error) {
  std::string svg;
  if (!RenderGraph(dot, GraphFormat::Svg, &svg, error)) {
    *error = "Cannot draw " + name + ": " + *error;
    return false;
  }
  return WriteSiteFile(dir, name, svg, error);
}

}  // namespace

PictureWriter GraphPictures(const Analysis& analysis, int codePage) {
  return [&analysis, codePage](const std::string& dir, std::string* error) {
    const Analysis& a = analysis;
    DotOptions options;
    options.codePage = codePage;
    options.fileLink = [&a](int32_t f) { return HasPage(a, f) ? FilePage(a, f) : std::string(); };
    options.procLink = [&a](int32_t p) {
      const int32_t f = a.Procs[p].FileIdx;
      return HasPage(a, f) ? FilePage(a, f) + "#" + ProcAnchor(a, p) : std::string();
    };
    if (!WritePicture(dir, kFileGraphPicture, FileGraphDot(a, options), error)) return false;
    for (int32_t f = 1; query::IsFileIndex(a, f); ++f)
      if (HasPage(a, f) &&
          !WritePicture(dir, CallGraphPicture(a, f), CallGraphDot(a, f, options), error))
        return false;
    return true;
  };
}

}  // namespace vexilo::exports
