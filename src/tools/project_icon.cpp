// The form icon loader: the form's own control entry names the companion file and the
// item offset; the companion file lies beside the form unless the reference says otherwise.
#include "tools/project_icon.h"

#include <utility>

#include "engine/path_utils.h"
#include "engine/text_utils.h"

namespace vexilo::tools {
namespace {

// The form's own entry in Controls, or null for a file without one or of another class.
const ControlRecord* FormEntry(const Analysis& analysis, int fileIdx) {
  if (fileIdx < 1 || fileIdx > analysis.NumFiles) return nullptr;
  const int32_t ctrl = analysis.Files[fileIdx].FirstCtrl;
  if (ctrl < 1 || ctrl > analysis.NumCtrls) return nullptr;
  const ControlRecord& entry = analysis.Controls[ctrl];
  const std::string_view cls = TrimRight(entry.ClassName);
  if (!EqualsIgnoreCase(cls, "form") && !EqualsIgnoreCase(cls, "mdiform")) return nullptr;
  return &entry;
}

}  // namespace

Message CannotReadMessage(std::string_view path, std::string_view error) {
  Message message;
  message.text = "Cannot read file '" + std::string(path) + "'";
  message.icon = MessageIcon::Exclamation;
  if (!error.empty()) message.title = std::string(error);
  return message;
}

FormIcon LoadFormIcon(Analysis& analysis, int formFileIdx) {
  FormIcon icon;
  const ControlRecord* entry = FormEntry(analysis, formFileIdx);
  if (entry == nullptr) return icon;
  const std::string_view frxFile = Trim(entry->FrxFile);
  // The entry keeps the form's last Icon or Picture reference; either counts as the icon,
  // as it does for the forms the problem report lists. No stored reference (no picture
  // property, or one without a value) leaves the picture.
  if (frxFile.empty()) return icon;
  if (frxFile == "0") {
    icon.outcome = IconOutcome::Empty;
    return icon;
  }

  const platform::HostFiles& files = analysis.files();
  icon.companionPath = CombinePath(files, FileDir(analysis.Files[formFileIdx].Path), frxFile);
  FrxItem item;
  std::string error;
  if (ReadFrxItemFromFile(files, icon.companionPath, entry->FrxOffset, &item, &error) !=
      FrxStatus::Ok) {
    icon.outcome = IconOutcome::Failed;
    analysis.host().ShowMessage(CannotReadMessage(files.ShownPath(icon.companionPath), error));
    return icon;
  }
  // An empty item loads nothing.
  if (item.data.empty()) return icon;
  icon.outcome = IconOutcome::Loaded;
  icon.data = std::move(item.data);
  icon.kind = item.kind;
  return icon;
}

FormIcon LoadProjectIcon(Analysis& analysis, int formFileIdx) {
  FormIcon icon = LoadFormIcon(analysis, formFileIdx);
  if (icon.outcome == IconOutcome::Empty || icon.outcome == IconOutcome::Loaded)
    analysis.HasDefaultIcon = false;
  return icon;
}

}  // namespace vexilo::tools
