// The window's HTML export.
#include "desktop/html_site_export.h"

#include <QFileDialog>
#include <deque>
#include <string>

#include "engine/analysis.h"
#include "exports/graph_pictures.h"
#include "exports/site_names.h"
#include "widgets/engine_text.h"
#include "widgets/file_dialogs.h"
#include "widgets/window_utils.h"

namespace vexilo::desktop {
namespace {

// One queue for the whole process, built at the first call. It is returned by reference, so that
// QueueSiteFolder and AskSiteFolder work on the same folders.
std::deque<QString>& QueuedFolders() {
  static std::deque<QString> folders;
  return folders;
}

}  // namespace

QString AskSiteFolder(QWidget* parent, const QString& startFolder) {
  // Queued folders are used up in the order they were added, one a call. A queued empty string
  // also counts, and reaches the caller as a cancel.
  if (!QueuedFolders().empty()) {
    // The folder is copied, since pop_front destroys the element that front refers to.
    const QString folder = QueuedFolders().front();
    QueuedFolders().pop_front();
    return folder;
  }
  return QFileDialog::getExistingDirectory(parent, QStringLiteral("Export HTML site"), startFolder);
}

void QueueSiteFolder(const QString& folder) {
  QueuedFolders().push_back(folder);
}

void ExportHtmlSite(QWidget* parent, Analysis& analysis,
                    const std::vector<exports::SiteCounter>& counters) {
  const QString folder = AskSiteFolder(parent, widgets::ProjectFolder(analysis.ProjectPath));
  if (folder.isEmpty()) return;
  exports::SiteOptions options;
  // Set before the pictures are made, because GraphPictures is given the same code page.
  options.codePage = widgets::SourceCodePage();
  options.counters = counters;
  options.pictures = exports::GraphPictures(analysis, options.codePage);
  exports::SiteResult result;
  std::string error;
  widgets::BusyCursor();
  const bool written = exports::WriteSite(analysis, folder.toStdString(), options, &result, &error);
  // The normal cursor is back before either message is shown.
  widgets::NormalCursor();
  if (!written) {
    analysis.host().ShowMessage(Message{error, MessageIcon::Exclamation});
    return;
  }
  // A written site can still have problems; each is added to the message on a line of its own.
  std::string text =
      "The site was written to " + folder.toStdString() + "/" + exports::kIndexPage + ".";
  for (const std::string& problem : result.problems) text += "\n" + problem;
  analysis.host().ShowMessage(Message{text, MessageIcon::Information});
}

}  // namespace vexilo::desktop
