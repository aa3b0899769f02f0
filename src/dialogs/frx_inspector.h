// The FRX inspector: every item of one form resource file with its number, owning control
// property, picture kind and size, and the chosen item's picture. Pictures are decoded from
// the item's bytes in memory; metafiles are drawn from the SVG their converter gives.
#pragma once

#include <QWidget>
#include <string>

#include "engine/analysis.h"
#include "platform/host_files.h"
#include "tools/frx_inspection.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace vexilo::dialogs {

class FrxInspector : public QWidget {
  Q_OBJECT

 public:
  // A top-level window over parent.
  explicit FrxInspector(QWidget* parent = nullptr);

  // Lists the companion file at path (owners from analysis's controls, none without one),
  // selects the first item and shows the window. A file that cannot be read shows "Cannot
  // read file" and leaves the window as it was; false then.
  bool Inspect(const platform::HostFiles& files, const Analysis* analysis, const std::string& path);

  // Shows item number (1-based) in the picture; one no reader understands leaves it as it was.
  void ShowItem(int number);

  const tools::FrxInspection& inspection() const { return inspection_; }

 private:
  void ShowMetafile(const std::string& bytes);
  void ShowPicture(const QPixmap& picture);

  QListWidget* list_ = nullptr;
  QLabel* picture_ = nullptr;
  QPushButton* close_ = nullptr;
  tools::FrxInspection inspection_;
};

}  // namespace vexilo::dialogs
