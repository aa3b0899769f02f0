// The changes report from the window, with the same analyses the console's command makes.
#include "desktop/changes_since_saved.h"

#include <string>

#include "engine/analysis.h"
#include "engine/analysis_driver.h"
#include "engine/path_utils.h"
#include "persist/analysis_file_reader.h"
#include "persist/analysis_file_writer.h"
#include "report/changes_report.h"
#include "widgets/window_utils.h"

namespace vexilo::desktop {

bool HasSavedAnalysis(const Analysis& opened) {
  return !opened.AnalysisRunning && !opened.ProjectPath.empty() &&
         FileExists(opened.files(), persist::AnalysisFilePath(opened));
}

void ReportChangesSinceSaved(const Analysis& opened, report::ReportWriter& out, EngineHost& host) {
  widgets::BusyCursor();
  // The fresh run's messages were shown when the project was opened; they are not repeated.
  // The two analyses have a file layer of their own, so the window's path spellings stay.
  SilentHost quiet;
  const platform::HostFiles files(opened.files().environment());
  Analysis saved(quiet, files);
  persist::SavedStamps stamps;
  std::string error;
  if (!persist::LoadAnalysisAsSaved(saved, persist::AnalysisFilePath(opened), &stamps, &error)) {
    widgets::NormalCursor();
    host.ShowMessage(Message{error, MessageIcon::Exclamation});
    return;
  }
  Analysis now(quiet, files);
  if (OpenProject(now, opened.ProjectPath, {}) != OpenResult::Completed) {
    widgets::NormalCursor();
    host.ShowMessage(Message{"Cannot analyse project file '" +
                                 opened.files().ShownPath(opened.ProjectPath) + "' afresh.",
                             MessageIcon::Exclamation});
    return;
  }
  const report::ProjectChanges changes = report::CompareWithSaved(
      saved, now, [&](int32_t s, int32_t n) { return stamps.Changed(now, s, n); });
  widgets::NormalCursor();
  report::ChangesReport(out, changes);
}

}  // namespace vexilo::desktop
