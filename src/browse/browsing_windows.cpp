#include "browse/browsing_windows.h"

#include <QPointer>
#include <memory>

#include "browse/call_tree_window.h"
#include "browse/file_details_window.h"
#include "browse/graph_window.h"
#include "browse/hypertext_window.h"
#include "browse/procedure_details_window.h"
#include "browse/variable_list_window.h"
#include "dialogs/archive_window.h"
#include "dialogs/constants_module_dialog.h"
#include "dialogs/frx_inspector.h"
#include "engine/query/tables.h"

namespace vexilo::browse {
namespace {

// The one window of a kind, made on first use by a request it takes and kept until it is
// closed. An opener is copied when it runs, so the pointer to the window is shared.
template <typename Window, typename Takes, typename Shows>
void RegisterSingleWindow(Navigator& navigator, const BrowseContext& context, WindowKind kind,
                          Takes takes, Shows shows) {
  auto window = std::make_shared<QPointer<Window>>();
  navigator.Register(kind, [&navigator, context, window, takes, shows](const ShowRequest& request) {
    if (context.analysis == nullptr || !takes(*context.analysis, request)) return;
    if (!*window) *window = new Window(navigator, context, context.mainWindow.data());
    shows(**window, request);
  });
}

// The FRX inspector: one window, filled again for each resource file it is asked to show,
// and closed with the browsing windows when another project replaces the tables.
void RegisterFrxInspector(Navigator& navigator, const BrowseContext& context) {
  auto window = std::make_shared<QPointer<dialogs::FrxInspector>>();
  QObject::connect(&navigator, &Navigator::closingAll, &navigator, [window] {
    if (*window) (*window)->close();
  });
  navigator.Register(WindowKind::FrxInspector, [context, window](const ShowRequest& request) {
    if (context.analysis == nullptr || request.path.empty()) return;
    if (!*window) *window = new dialogs::FrxInspector(context.mainWindow.data());
    (*window)->Inspect(context.analysis->files(), context.analysis, request.path);
  });
}

}  // namespace

void RegisterBrowsingWindows(Navigator& navigator, const BrowseContext& context) {
  RegisterSingleWindow<ProcedureDetailsWindow>(
      navigator, context, WindowKind::ProcedureDetails,
      [](const Analysis& a, const ShowRequest& request) {
        return query::IsProcIndex(a, request.procIdx);
      },
      [](ProcedureDetailsWindow& window, const ShowRequest& request) {
        window.Show(request.procIdx);
      });
  RegisterSingleWindow<FileDetailsWindow>(
      navigator, context, WindowKind::FileDetails,
      [](const Analysis& a, const ShowRequest& request) {
        return query::IsFileIndex(a, request.fileIdx);
      },
      [](FileDetailsWindow& window, const ShowRequest& request) { window.Show(request.fileIdx); });
  RegisterSingleWindow<VariableListWindow>(
      navigator, context, WindowKind::VariableList,
      [](const Analysis&, const ShowRequest&) { return true; },
      [](VariableListWindow& window, const ShowRequest&) { window.ShowVariables(); });
  RegisterSingleWindow<GraphWindow>(
      navigator, context, WindowKind::Graph,
      [](const Analysis& a, const ShowRequest& request) {
        return a.AnalysisPhase >= 1 &&
               (request.fileIdx == 0 || query::IsFileIndex(a, request.fileIdx));
      },
      [](GraphWindow& window, const ShowRequest& request) { window.Show(request.fileIdx); });
  RegisterHypertextWindow(navigator, context);
  RegisterCallTreeWindows(navigator, context);
  // The generator reads the live flags, so it waits for a finished analysis.
  navigator.Register(WindowKind::ConstantsModule, [context](const ShowRequest&) {
    if (context.analysis != nullptr && context.analysis->AnalysisPhase >= 2)
      dialogs::RunConstantsModuleDialog(*context.analysis, context.mainWindow.data());
  });
  RegisterFrxInspector(navigator, context);
  navigator.Register(WindowKind::Archive, [context](const ShowRequest&) {
    if (context.analysis == nullptr) return;
    dialogs::ArchiveWindow window(*context.analysis, context.settings, context.mainWindow.data());
    window.exec();
  });
}

}  // namespace vexilo::browse
