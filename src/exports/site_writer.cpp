// Writing the whole site: the style sheet, the pictures, a page per file, the two lists and
// the index last, which links to what was written.
#include "exports/site_writer.h"

#include "engine/analysis.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"
#include "exports/call_tree_page.h"
#include "exports/form_pictures.h"
#include "exports/index_page.h"
#include "exports/site_files.h"
#include "exports/site_names.h"
#include "exports/site_style.h"
#include "exports/source_page.h"
#include "exports/variables_page.h"
#include "tools/project_icon.h"

namespace vexilo::exports {
namespace {

// Writes the site into one directory in a fixed order: style sheet, graph pictures, icon, file
// pages, then the lists and the index. Two kinds of failure are kept apart. A site file that
// cannot be written stops the run with a text in error, while an unreadable source or undrawn
// graph is added to the result's problems and the run goes on. One SiteLinks object serves all the
// pages.
constexpr const char* kIconFile = "icon.ico";

// The form the project file names for the executable's icon, as the main window finds it.
int32_t IconForm(const Analysis& a) {
  // Without this test an empty name would match the first form whose own name is blank. Zero can
  // mean "no form" because file indexes start at 1.
  if (a.Project.IconForm.empty()) return 0;
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f) {
    const FileRecord& file = a.Files[f];
    if (file.IsForm && EqualsIgnoreCase(TrimTrailingSpaces(file.FormName), a.Project.IconForm))
      return f;
  }
  return 0;
}

// The project icon beside the index; empty when the project has none or it cannot be read.
std::string WriteIcon(Analysis& a, const std::string& dir, std::string* error) {
  const int32_t form = IconForm(a);
  if (form == 0) return {};
  const tools::FormIcon icon = tools::LoadFormIcon(a, form);
  // Here error keeps no text, which WriteSite takes as a project without an icon. A failed write
  // below also returns an empty name, but with a text in error, and that stops the site.
  if (icon.outcome != tools::IconOutcome::Loaded || icon.kind != tools::PictureKind::Icon)
    return {};
  if (!WriteSiteFile(dir, kIconFile, icon.data, error)) return {};
  return kIconFile;
}

bool WriteFilePages(SiteLinks& links, const std::string& dir, bool callGraphs, SiteResult* result,
                    std::string* error) {
  const Analysis& a = links.analysis();
  std::string page;
  for (int32_t f = 1; query::IsFileIndex(a, f); ++f) {
    if (!links.HasPage(f)) continue;
    SourcePageParts parts;
    parts.callGraph = callGraphs;
    // The pictures go first because this call fills the list that the page is then built from.
    if (!WriteFormPictures(a, f, dir, &parts.pictures, &result->problems, error)) return false;
    std::string readError;
    // A failed read still leaves a page with what could be read, so it is written and counted
    // below. The separate readError keeps error for failures that end the run.
    if (!BuildSourcePage(links, f, parts, &page, &readError))
      result->problems.push_back("Cannot read file '" + a.files().ShownPath(a.Files[f].Path) +
                                 "': " + readError);
    if (!WriteSiteFile(dir, FilePage(a, f), page, error)) return false;
    ++result->pages;
  }
  return true;
}

}  // namespace

bool WriteSite(Analysis& analysis, const std::string& dir, const SiteOptions& options,
               SiteResult* result, std::string* error) {
  *result = SiteResult{};
  // The icon step below tells failure from absence by whether error is empty, so no old text may
  // remain in it.
  error->clear();
  if (!MakeSiteDirectory(dir, error)) return false;
  if (!WriteSiteFile(dir, kStyleSheet, SiteStyleSheet(), error)) return false;
  bool pictures = false;
  if (options.pictures) {
    std::string pictureError;
    pictures = options.pictures(dir, &pictureError);
    // From here the flag decides whether pages link to the graphs, so a failed picture writer
    // leaves no links to them.
    if (!pictures) result->problems.push_back(pictureError);
  }
  IndexParts index;
  index.fileGraph = pictures;
  index.iconFile = WriteIcon(analysis, dir, error);
  if (index.iconFile.empty() && !error->empty()) return false;
  const PageText text(options.codePage);
  SiteLinks links(analysis, text);
  if (!WriteFilePages(links, dir, pictures, result, error)) return false;
  // All three texts are built before the first is written, and the index stands last. With five
  // file pages the count ends at 8.
  const std::pair<const char*, std::string> lists[] = {
      {kVariablesPage, BuildVariablesPage(links)},
      {kCallTreePage, BuildCallTreePage(links)},
      {kIndexPage, BuildIndexPage(links, options, index)},
  };
  for (const auto& [name, page] : lists) {
    if (!WriteSiteFile(dir, name, page, error)) return false;
    ++result->pages;
  }
  return true;
}

}  // namespace vexilo::exports
