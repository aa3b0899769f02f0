// What the browsing windows use of the program around them: the analysis they read, the
// settings some of them keep, the report output their Report buttons write to, and the main
// window that gets the focus back when a window is closed by its Close button.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "engine/analysis.h"
#include "report/report_result.h"
#include "report/report_writer.h"

namespace vexilo::settings {
class SettingsFile;
}

namespace vexilo::browse {

// One report, written to whatever output the program's report destination is.
using ReportJob = std::function<report::ReportResult(report::ReportWriter&)>;

struct BrowseContext {
  // The windows only read the tables; the analysis's host shows their messages.
  Analysis* analysis = nullptr;
  settings::SettingsFile* settings = nullptr;
  // Runs a report as the main window's Report commands do: a refused one shows its message.
  std::function<void(const ReportJob&)> runReport;
  QPointer<QWidget> mainWindow;
};

}  // namespace vexilo::browse
