// The main window's export entries: the site written from the analysis it holds.
#include <QLabel>
#include <string>
#include <vector>

#include "desktop/html_site_export.h"
#include "desktop/main_window.h"

namespace vexilo::desktop {

// The counters as the labels read them, with the unit of the source size.
void MainWindow::ExportHtml() {
  static const char* const kLabels[] = {"Files",        "Source files", "Text files",
                                        "Binary files", "Source lines", "Source size",
                                        "Procedures",   "Global procs"};
  std::vector<exports::SiteCounter> counters;
  for (std::size_t k = 0; k < counters_.size(); ++k) {
    std::string value = counters_[k]->text().toStdString();
    if (static_cast<int>(k) == static_cast<int>(Counter::SourceSize) && !value.empty())
      value += " kB";
    counters.push_back({kLabels[k], value});
  }
  ExportHtmlSite(this, analysis_, counters);
}

}  // namespace vexilo::desktop
