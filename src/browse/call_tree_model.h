// The item model of a call-tree outline window over the query layer's outline: one column of
// texts with the closed folder, open folder or leaf picture of each item. Children are made
// when the view first asks for them, which it does when a branch is opened.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <memory>

#include "engine/query/call_tree_outline.h"

namespace vexilo::browse {

class CallTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  // The picture type of an item (query::OutlinePicture as an int).
  static constexpr int kPictureRole = Qt::UserRole + 1;

  explicit CallTreeModel(std::unique_ptr<query::CallTreeOutline> outline,
                         QObject* parent = nullptr);
  ~CallTreeModel() override;

  query::CallTreeOutline& outline() { return *outline_; }
  QModelIndex IndexOf(int32_t item) const;
  // kNoItem for an invalid index.
  int32_t ItemOf(const QModelIndex& index) const;
  // The view opened or closed an item: its flag follows, and with it the picture.
  void SetExpanded(const QModelIndex& index, bool expanded);
  // Many flags were set in the outline at once: the pictures are drawn again.
  void PicturesChanged();

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::unique_ptr<query::CallTreeOutline> outline_;
  QIcon closedFolder_;
  QIcon openFolder_;
  QIcon leaf_;
};

}  // namespace vexilo::browse
