// The browsable site of an analysed project, written into one directory: index.html (the
// project, its counters and icon, the file list, the problem report and the summary), a page
// per Basic file saved as text, the variables and constants page and the call-tree page.
// It works from the file system and from any web server, and needs no script.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/source_code_page.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::exports {

// One of the main window's counters as it stands: "Source files", "9".
struct SiteCounter {
  std::string label;
  std::string value;
};

// Writes the graph pictures into the site's directory: kFileGraphPicture and, for each file
// with a page, CallGraphPicture of it. False with a text saying why.
using PictureWriter = std::function<bool(const std::string& dir, std::string* error)>;

struct SiteOptions {
  int codePage = platform::kDefaultCodePage;  // of the sources' texts
  std::vector<SiteCounter> counters;
  // None: the pages leave the picture links out.
  PictureWriter pictures;
};

struct SiteResult {
  int pages = 0;
  // What was passed over (a resource file or source that could not be read, pictures not
  // drawn); the site is written all the same.
  std::vector<std::string> problems;
};

// Needs an analysis whose run completed. False with a text saying why when the directory or
// a file in it cannot be written.
bool WriteSite(Analysis& analysis, const std::string& dir, const SiteOptions& options,
               SiteResult* result, std::string* error);

}  // namespace vexilo::exports
