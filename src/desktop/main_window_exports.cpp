// The File menu's exports: the SARIF log of the problem findings and the drawn file graph,
// each written to a file the save-as dialog chooses.
#include <QString>
#include <string>

#include "desktop/main_window.h"
#include "exports/graph_dot.h"
#include "exports/graph_render.h"
#include "exports/sarif_log.h"
#include "report/report_output.h"
#include "widgets/engine_text.h"
#include "widgets/file_dialogs.h"
#include "widgets/message_box.h"
#include "widgets/window_utils.h"

namespace vexilo::desktop {
namespace {

constexpr report::OutputFileType kSarifFileType{"", "SARIF logs|*.sarif|All files|*.*", "sarif",
                                                true};
// The three kinds offered here are the ones FormatOfName tells apart by extension, so a further
// picture kind has to be added in both places.
constexpr report::OutputFileType kGraphFileType{
    "", "SVG pictures|*.svg|PNG pictures|*.png|Graphviz DOT files|*.dot", "svg", true};

// The picture's format by the chosen name's extension; SVG unless PNG or DOT.
exports::GraphFormat FormatOfName(const QString& name) {
  // Only the end of the name counts, in either case: "deps.PNG" gives Png, while "deps.png.bak" or
  // a name without an extension gets SVG content under the name as chosen.
  if (name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return exports::GraphFormat::Png;
  if (name.endsWith(QStringLiteral(".dot"), Qt::CaseInsensitive)) return exports::GraphFormat::Dot;
  return exports::GraphFormat::Svg;
}

}  // namespace

void MainWindow::ExportSarif() {
  const QString chosen =
      widgets::SaveAsDialog::Ask(this, QStringLiteral("Export SARIF file"), kSarifFileType,
                                 widgets::ProjectFolder(analysis_.ProjectPath));
  // An empty name ends the export before the cursor changes or anything is written.
  if (chosen.isEmpty()) return;
  const std::string path = widgets::ToHostPath(chosen);
  std::string error;
  widgets::BusyCursor();
  const bool written = exports::WriteSarifFile(analysis_, widgets::SourceCodePage(), path, &error);
  // The cursor goes back on success and failure alike, and before the message box, which would
  // otherwise come up under the busy cursor.
  widgets::NormalCursor();
  if (!written)
    widgets::ShowMessageBox(
        this, Message{analysis_.files().ShownPath(path) + ": " + error, MessageIcon::Exclamation});
}

void MainWindow::ExportGraph() {
  const QString chosen =
      widgets::SaveAsDialog::Ask(this, QStringLiteral("Export dependency graph"), kGraphFileType,
                                 widgets::ProjectFolder(analysis_.ProjectPath));
  if (chosen.isEmpty()) return;
  const std::string path = widgets::ToHostPath(chosen);
  exports::DotOptions options;
  options.codePage = widgets::SourceCodePage();
  std::string picture, error;
  widgets::BusyCursor();
  // The picture is made whole in memory first. The && keeps WriteFileReplacing from running when
  // rendering fails, so a file already at that path is then left as it was. Both steps report
  // through the same error string.
  const bool written = exports::RenderGraph(exports::FileGraphDot(analysis_, options),
                                            FormatOfName(chosen), &picture, &error) &&
                       analysis_.files().WriteFileReplacing(path, picture, &error);
  widgets::NormalCursor();
  // The message names the chosen file even when it was the rendering that failed.
  if (!written)
    widgets::ShowMessageBox(
        this, Message{analysis_.files().ShownPath(path) + ": " + error, MessageIcon::Exclamation});
}

}  // namespace vexilo::desktop
