// File > Export > HTML site: a folder chosen, the site written into it by the exports layer,
// and a message with its path. Tests queue the folder instead of showing the chooser.
#pragma once

#include <QString>
#include <vector>

#include "exports/site_writer.h"

class QWidget;

namespace vexilo {
class Analysis;
}

namespace vexilo::desktop {

// The chosen folder, or "" when cancelled; the chooser starts in startFolder.
QString AskSiteFolder(QWidget* parent, const QString& startFolder);
// Tests: the next AskSiteFolder returns folder ("" for a cancel) without showing.
void QueueSiteFolder(const QString& folder);

// Asks for the folder and writes the site of a completed analysis into it; what was written,
// passed over or refused is told through the analysis' host.
void ExportHtmlSite(QWidget* parent, Analysis& analysis,
                    const std::vector<exports::SiteCounter>& counters);

}  // namespace vexilo::desktop
