// The constants module dialog's controls at their places (in twips) and the Generate
// command over the Qt-free generator.
#include "dialogs/constants_module_dialog.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "engine/analysis.h"
#include "engine/query/tables.h"
#include "tools/constants_module.h"
#include "widgets/design_units.h"
#include "widgets/engine_text.h"
#include "widgets/file_dialogs.h"
#include "widgets/message_box.h"
#include "widgets/sorted_list_item.h"
#include "widgets/widget_factory.h"
#include "widgets/window_utils.h"

namespace vexilo::dialogs {
namespace {

const QColor kFace(0xC0, 0xC0, 0xC0);

// Makes a wrapped label with its text at the top left, so a long note fills its rectangle from the
// top.
QLabel* AddNote(QWidget* parent, const char* name, const char* caption, QRect geometry) {
  QLabel* label =
      widgets::MakeLabel(QString::fromLatin1(caption), QString::fromLatin1(name), parent);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(geometry);
  return label;
}

// Today in the locale's short format, for the module's header.
std::string TodayText() {
  return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

}  // namespace

// The controls are placed at fixed positions, then the file list is filled and the window centred.
// The analysis is kept by reference and must outlive the dialog.
ConstantsModuleDialog::ConstantsModuleDialog(const Analysis& analysis, QWidget* parent)
    : QDialog(parent), analysis_(analysis) {
  setObjectName(QStringLiteral("ConstantsModule"));
  setWindowTitle(QStringLiteral("Generate constants module"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
  // No layout is used, so the size is fixed to fit the positions given below.
  setFixedSize(widgets::TwipsSize(this, 6015, 2940));
  widgets::SetBackground(this, kFace);
  // Turns a position and size in twips into a pixel rectangle for this dialog.
  auto at = [this](int left, int top, int width, int height) {
    return widgets::TwipsRect(this, left, top, width, height);
  };

  AddNote(this, "Label1", "Generate constants for file:", at(120, 165, 2535, 255));
  fileList_ = new QComboBox(this);
  fileList_->setObjectName(QStringLiteral("Filelist"));
  fileList_->setGeometry(at(2700, 105, 3195, 315));
  // Radio buttons with the same parent exclude each other, so Generate needs to ask only
  // commentOut_, and this one is not kept as a member.
  auto* remove = widgets::MakeOption(QStringLiteral("Remove unused constants"),
                                     QStringLiteral("Action0"), true, this);
  remove->setGeometry(at(120, 600, 3615, 285));
  commentOut_ = widgets::MakeOption(QStringLiteral("Comment out unused constants"),
                                    QStringLiteral("Action1"), false, this);
  commentOut_->setGeometry(at(120, 930, 3615, 285));
  QPushButton* generate =
      widgets::MakeButton(QStringLiteral("&Generate..."), QStringLiteral("Generate"), this);
  generate->setGeometry(at(4260, 690, 1635, 375));
  // Enter starts the generation as a click does.
  generate->setDefault(true);
  AddNote(this, "Label2",
          "This feature is designed to create Global Const declarations used by your "
          "application. Use this to generate a module and replace the CONSTANT.TXT or "
          "DATACONST.TXT file.",
          at(120, 1380, 5775, 705));
  AddNote(this, "Label3",
          "This feature should not be used for any other modules than constant modules.",
          at(120, 2205, 5775, 495));
  connect(generate, &QPushButton::clicked, this, &ConstantsModuleDialog::Generate);

  FillFileList();
  widgets::CenterOverOwnerOrScreen(this);
}

// Each entry carries its file index as item data, because after sorting its position no longer
// tells which file it stands for.
void ConstantsModuleDialog::FillFileList() {
  std::vector<tools::ModuleSource> sources = tools::ModuleSources(analysis_);
  // In the main window's order exactly: its list compares the names as shown.
  std::stable_sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) {
    // Compares the converted texts, the same ones the user sees; names that compare equal keep the
    // order ModuleSources gave them.
    return widgets::SortsBefore(widgets::FromEngineText(a.name), widgets::FromEngineText(b.name));
  });
  for (const tools::ModuleSource& source : sources)
    fileList_->addItem(widgets::FromEngineText(source.name), source.fileIdx);
  // The preselected position is worked out from the sorted vector, so this must come after the
  // sort for it to match the combo box's rows.
  fileList_->setCurrentIndex(tools::PreselectedSource(sources));
}

// Checks the chosen file, asks where to save, writes the module and reports the outcome. The
// dialog closes only after success; each earlier return leaves it open with the user's choices
// intact.
void ConstantsModuleDialog::Generate() {
  const int entry = fileList_->currentIndex();
  // With no entry chosen currentIndex is -1; the index then becomes 0 and goes through the same
  // check as one from the list.
  const int32_t fileIdx = entry < 0 ? 0 : fileList_->itemData(entry).toInt();
  if (!query::IsFileIndex(analysis_, fileIdx)) {
    widgets::ShowMessageBox(this, Message{tools::kPickSourceFileMessage, MessageIcon::Exclamation});
    // Puts the user back at the list that needs a choice.
    fileList_->setFocus();
    return;
  }
  const QString chosen = widgets::SaveAsDialog::Ask(
      this, QString::fromLatin1(tools::kSaveModuleTitle), tools::kModuleFileType,
      widgets::ProjectFolder(analysis_.ProjectPath));
  // An empty name means the save dialog was cancelled, so nothing is written or reported.
  if (chosen.isEmpty()) return;
  const std::string path = widgets::ToHostPath(chosen);
  // Whatever is not marked for commenting out is removed, the choice the dialog opens with.
  const auto unused = commentOut_->isChecked() ? tools::UnusedDeclarations::CommentOut
                                               : tools::UnusedDeclarations::Remove;
  std::string error;
  widgets::BusyCursor();
  const bool written =
      tools::WriteConstantsModule(analysis_, fileIdx, unused, TodayText(), path, &error);
  // The normal cursor returns before the result is looked at, so neither message box below appears
  // under the busy cursor.
  widgets::NormalCursor();
  if (!written) {
    // The path is put in front of the error so the user sees which file could not be written.
    widgets::ShowMessageBox(
        this, Message{analysis_.files().ShownPath(path) + ": " + error, MessageIcon::Exclamation});
    return;
  }
  // Names both the source file and the module written from it.
  Message done{tools::ModuleGeneratedMessage(query::FileNameOf(analysis_, fileIdx), path),
               MessageIcon::Information};
  done.title = tools::kModuleGeneratedTitle;
  widgets::ShowMessageBox(this, done);
  accept();
}

void RunConstantsModuleDialog(const Analysis& analysis, QWidget* owner) {
  // An owner may be a control inside a window, so its top-level window becomes the parent; without
  // an owner the dialog has none. The dialog lives on the stack, and exec returns only when it is
  // closed, so it is gone when this function ends.
  ConstantsModuleDialog dialog(analysis, owner != nullptr ? owner->window() : nullptr);
  dialog.exec();
}

}  // namespace vexilo::dialogs
