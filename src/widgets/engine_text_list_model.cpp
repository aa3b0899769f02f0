// Rows decoded on demand and kept until the code page changes.
#include "widgets/engine_text_list_model.h"

#include <algorithm>
#include <utility>

#include "widgets/engine_text.h"

namespace vexilo::widgets {

EngineTextListModel::EngineTextListModel(QObject* parent) : QAbstractListModel(parent) {}

// Dropping the row function matters as much as taking the rows: while one is set, RowBytes ignores
// rows_.
void EngineTextListModel::SetRows(std::vector<std::string> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  count_ = rows_.size();
  rowBytes_ = nullptr;
  texts_.clear();
  decoded_.clear();
  endResetModel();
}

void EngineTextListModel::SetRows(int count, std::function<std::string(int row)> rowBytes) {
  beginResetModel();
  rows_.clear();
  // A negative count gives an empty list.
  count_ = static_cast<std::size_t>(std::max(count, 0));
  rowBytes_ = std::move(rowBytes);
  texts_.clear();
  decoded_.clear();
  endResetModel();
}

std::string EngineTextListModel::RowBytes(std::size_t row) const {
  return rowBytes_ ? rowBytes_(static_cast<int>(row)) : rows_[row];
}

void EngineTextListModel::Clear() {
  SetRows({});
}

void EngineTextListModel::Redecode() {
  // Without rows there is no first or last index to report.
  if (count_ == 0) return;
  texts_.clear();
  decoded_.clear();
  // The row count and order stay the same, so views only need to repaint, not reset. Their next
  // request finds the cache empty and decodes the kept bytes again, calling the row function where
  // one is set.
  emit dataChanged(index(0), index(static_cast<int>(count_) - 1), {Qt::DisplayRole});
}

int EngineTextListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(count_);
}

QVariant EngineTextListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(count_)) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const auto row = static_cast<std::size_t>(index.row());
  // The cache gets its full size at the first request, with every row unmarked, so setting rows
  // decodes nothing. Each row is then decoded once, until SetRows, Clear or Redecode empties the
  // cache.
  if (decoded_.empty()) {
    texts_.resize(count_);
    decoded_.resize(count_);
  }
  if (!decoded_[row]) {
    texts_[row] = FromEngineText(RowBytes(row));
    decoded_[row] = true;
  }
  return texts_[row];
}

}  // namespace vexilo::widgets
