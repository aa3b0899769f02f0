#include "browse/browsing_windows.h"

#include <QPointer>
#include <memory>

#include "browse/procedure_details_window.h"
#include "engine/query/tables.h"

namespace vexilo::browse {

void RegisterBrowsingWindows(Navigator& navigator, const BrowseContext& context) {
  // Each window's opener is added here as the window is built. An opener is copied when it
  // runs, so the one window it keeps is shared.
  auto procWindow = std::make_shared<QPointer<ProcedureDetailsWindow>>();
  navigator.Register(
      WindowKind::ProcedureDetails, [&navigator, context, procWindow](const ShowRequest& request) {
        // A request that names no procedure makes no window.
        if (context.analysis == nullptr || !query::IsProcIndex(*context.analysis, request.procIdx))
          return;
        if (!*procWindow)
          *procWindow = new ProcedureDetailsWindow(navigator, context, context.mainWindow);
        (*procWindow)->Show(request.procIdx);
      });
}

}  // namespace vexilo::browse
