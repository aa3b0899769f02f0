// Rows decoded on demand and kept until the code page changes.
#include "widgets/engine_text_list_model.h"

#include <utility>

#include "widgets/engine_text.h"

namespace vexilo::widgets {

EngineTextListModel::EngineTextListModel(QObject* parent) : QAbstractListModel(parent) {}

void EngineTextListModel::SetRows(std::vector<std::string> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  texts_.clear();
  decoded_.clear();
  endResetModel();
}

void EngineTextListModel::Clear() {
  SetRows({});
}

void EngineTextListModel::Redecode() {
  if (rows_.empty()) return;
  texts_.clear();
  decoded_.clear();
  emit dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1), {Qt::DisplayRole});
}

int EngineTextListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant EngineTextListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const auto row = static_cast<std::size_t>(index.row());
  if (decoded_.empty()) {
    texts_.resize(rows_.size());
    decoded_.resize(rows_.size());
  }
  if (!decoded_[row]) {
    texts_[row] = FromEngineText(rows_[row]);
    decoded_[row] = true;
  }
  return texts_[row];
}

}  // namespace vexilo::widgets
