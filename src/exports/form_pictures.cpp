// Writing a form's pictures.
#include "exports/form_pictures.h"

#include <algorithm>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"
#include "exports/site_files.h"
#include "exports/site_names.h"
#include "tools/frx_inspection.h"
#include "tools/metafile_svg.h"

namespace vexilo::exports {
namespace {

// The resource files the form's controls keep references into, as host paths, each once.
std::vector<std::string> ResourceFilesOf(const Analysis& a, int32_t fileIdx) {
  std::vector<std::string> paths;
  const FileRecord& file = a.Files[fileIdx];
  // The range is inclusive and 1-based: a FirstCtrl of 0 gives no turn of the loop, and the index
  // check stops a range that runs past the table.
  for (int32_t c = file.FirstCtrl; c >= 1 && c <= file.LastCtrl && query::IsControlIndex(a, c);
       ++c) {
    const std::string_view frx = Trim(a.Controls[c].FrxFile);
    if (frx.empty() || frx == "0") continue;
    const std::string path = CombinePath(a.files(), FileDir(file.Path), frx);
    // The linear search keeps the order of first mention, which decides the order in which the
    // pictures are numbered.
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  }
  return paths;
}

}  // namespace

bool WriteFormPictures(const Analysis& a, int32_t fileIdx, const std::string& dir,
                       std::vector<SitePicture>* pictures, std::vector<std::string>* problems,
                       std::string* error) {
  if (!query::IsFileIndex(a, fileIdx) || !a.Files[fileIdx].IsForm) return true;
  const std::string stem = PageStem(a, fileIdx);
  // Runs on across all the resource files, so names never clash: after two pictures from the first
  // file, the second file starts with "-picture-3". Items that are no picture take no number.
  int number = 0;
  for (const std::string& path : ResourceFilesOf(a, fileIdx)) {
    tools::FrxInspection inspection;
    std::string readError;
    if (!tools::InspectFrxFile(a.files(), &a, path, &inspection, &readError)) {
      problems->push_back("Cannot read file '" + a.files().ShownPath(path) + "': " + readError);
      continue;
    }
    for (std::size_t k = 0; k < inspection.items.size(); ++k) {
      const tools::FrxItem& item = inspection.items[k];
      if (item.kind == tools::PictureKind::None) continue;
      std::string data = item.data;
      std::string extension = tools::FrxItemExtension(item.kind);
      std::string svg, svgError;
      // When the conversion fails, data and extension keep the stored metafile, which is then
      // written as it is; svgError is dropped, so this is not reported as a problem.
      if (item.kind == tools::PictureKind::Metafile &&
          tools::MetafileToSvg(item.data, &svg, &svgError)) {
        data = std::move(svg);
        extension = "svg";
      }
      SitePicture picture;
      picture.file = stem + "-picture-" + std::to_string(++number) + "." + extension;
      // lines is read with the item's own k, so it must run parallel to items, with the skipped
      // ones counted.
      picture.description = inspection.fileName + ": " + inspection.lines[k];
      picture.shown = extension != "wmf";
      // A picture is listed only once its file is written. Unlike an unreadable resource file, a
      // failed write ends the run.
      if (!WriteSiteFile(dir, picture.file, data, error)) return false;
      pictures->push_back(std::move(picture));
    }
  }
  return true;
}

}  // namespace vexilo::exports
