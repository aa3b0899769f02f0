// A one-column list whose rows are engine texts, decoded only when a view shows them: a list of
// tens of thousands of rows fills at once, and follows a change of the source code page.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace vexilo::widgets {

class EngineTextListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit EngineTextListModel(QObject* parent = nullptr);

  // The rows anew, in this order: one reset of the model.
  void SetRows(std::vector<std::string> rows);
  // `count` rows anew, each made by rowBytes(row) only when a view first shows it: a list of
  // every procedure of a project is then no cost to the run that fills it. What rowBytes
  // reads must stay as it is until the next SetRows or Clear.
  void SetRows(int count, std::function<std::string(int row)> rowBytes);
  void Clear();
  // Every row decoded again, as the current code page reads its bytes.
  void Redecode();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::string RowBytes(std::size_t row) const;

  std::vector<std::string> rows_;
  std::size_t count_ = 0;
  std::function<std::string(int row)> rowBytes_;  // else the rows are rows_
  // Rows decoded so far; decoded_ marks them, since a row may decode to an empty text.
  mutable std::vector<QString> texts_;
  mutable std::vector<bool> decoded_;
};

}  // namespace vexilo::widgets
