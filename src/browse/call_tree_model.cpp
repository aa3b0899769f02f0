// The outline's items for the view, with the style's folder and file pictures.
#include "browse/call_tree_model.h"

#include <QApplication>
#include <QStyle>
#include <utility>

#include "widgets/engine_text.h"

namespace vexilo::browse {

using query::CallTreeOutline;

// Takes ownership of the outline. The icons are fetched once from the application's style, so a
// QApplication must already exist, and data() hands out the same three for every row.
CallTreeModel::CallTreeModel(std::unique_ptr<CallTreeOutline> outline, QObject* parent)
    : QAbstractItemModel(parent),
      outline_(std::move(outline)),
      closedFolder_(QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon)),
      openFolder_(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon)),
      leaf_(QApplication::style()->standardIcon(QStyle::SP_FileIcon)) {}

CallTreeModel::~CallTreeModel() = default;

// The outline's item number travels in the index as its internal id, which lets ItemOf recover it
// without a search. A number the outline does not recognise becomes an invalid index.
QModelIndex CallTreeModel::IndexOf(int32_t item) const {
  if (!outline_->IsItem(item)) return {};
  return createIndex(outline_->Row(item), 0, static_cast<quintptr>(item));
}

int32_t CallTreeModel::ItemOf(const QModelIndex& index) const {
  // An index of another model carries an id with a different meaning, so it is refused like an
  // invalid one.
  if (!index.isValid() || index.model() != this) return CallTreeOutline::kNoItem;
  return static_cast<int32_t>(index.internalId());
}

void CallTreeModel::SetExpanded(const QModelIndex& index, bool expanded) {
  const int32_t item = ItemOf(index);
  // Returning when the flag already matches avoids a needless redraw.
  if (item == CallTreeOutline::kNoItem || outline_->Expanded(item) == expanded) return;
  outline_->SetExpanded(item, expanded);
  emit dataChanged(index, index, {Qt::DecorationRole, kPictureRole});
}

void CallTreeModel::PicturesChanged() {
  // Only the first two levels have folders; a change anywhere else draws nothing new.
  const QModelIndex first = IndexOf(0);
  emit dataChanged(first, first, {Qt::DecorationRole, kPictureRole});
  // Checking ChildrenMade first keeps a mere redraw from asking for children the view has not
  // opened yet. With three children the signal covers rows 0 to 2; with none, the last row would
  // be -1, hence the test below.
  const int children = outline_->ChildrenMade(0) ? rowCount(first) : 0;
  if (children > 0)
    emit dataChanged(index(0, 0, first), index(children - 1, 0, first),
                     {Qt::DecorationRole, kPictureRole});
}

QModelIndex CallTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  // The invalid parent stands for Qt's hidden root, which holds a single row: item 0.
  if (!parent.isValid()) return row == 0 ? IndexOf(0) : QModelIndex();
  const int32_t above = ItemOf(parent);
  if (above == CallTreeOutline::kNoItem) return {};
  return IndexOf(outline_->Child(above, row));
}

QModelIndex CallTreeModel::parent(const QModelIndex& index) const {
  const int32_t item = ItemOf(index);
  if (item == CallTreeOutline::kNoItem) return {};
  // Where the outline gives no valid parent item, IndexOf returns an invalid index, which Qt reads
  // as top level.
  return IndexOf(outline_->Parent(item));
}

int CallTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return 1;
  const int32_t item = ItemOf(parent);
  return item == CallTreeOutline::kNoItem ? 0 : outline_->ChildCount(item);
}

int CallTreeModel::columnCount(const QModelIndex& /*parent*/) const {
  return 1;
}

bool CallTreeModel::hasChildren(const QModelIndex& parent) const {
  if (!parent.isValid()) return true;
  const int32_t item = ItemOf(parent);
  // Asks the outline directly instead of counting rows as Qt's default does, so a branch can show
  // its expander before its children are made.
  return item != CallTreeOutline::kNoItem && outline_->HasChildren(item);
}

QVariant CallTreeModel::data(const QModelIndex& index, int role) const {
  const int32_t item = ItemOf(index);
  if (item == CallTreeOutline::kNoItem) return {};
  switch (role) {
    case Qt::DisplayRole:
      return widgets::FromEngineText(outline_->Text(item));
    case Qt::DecorationRole:
      switch (outline_->Picture(item)) {
        case query::OutlinePicture::ClosedFolder:
          return closedFolder_;
        case query::OutlinePicture::OpenFolder:
          return openFolder_;
        case query::OutlinePicture::Leaf:
          return leaf_;
      }
      return {};
    case kPictureRole:
      // The plain number lets a caller tell the pictures apart without comparing icons.
      return static_cast<int>(outline_->Picture(item));
    default:
      return {};
  }
}

}  // namespace vexilo::browse
