// The procedure list's rows: engine bytes in their order, decoded in the code page in force,
// and decoded again, with the view told, when the page changes.
#include "widgets/engine_text_list_model.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/source_code_page.h"
#include "widgets/engine_text.h"

namespace vexilo::widgets {
namespace {

class EngineTextListModelTest : public ::testing::Test {
 protected:
  ~EngineTextListModelTest() override { SetSourceCodePage(platform::kDefaultCodePage); }

  QString Row(int row) const { return rows_.index(row).data().toString(); }

  EngineTextListModel rows_;
};

TEST_F(EngineTextListModelTest, RowsFollowTheCodePageWhenDecodedAgain) {
  int resets = 0;
  QObject::connect(&rows_, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
  rows_.SetRows({"MAIN.FRM\t(declarations)", "\tCaf\xE9", ""});
  EXPECT_EQ(resets, 1);
  ASSERT_EQ(rows_.rowCount(), 3);
  EXPECT_EQ(Row(0), QStringLiteral("MAIN.FRM\t(declarations)"));
  EXPECT_EQ(Row(1), QString::fromUtf8("\tCafé"));
  EXPECT_EQ(Row(2), QString());
  EXPECT_FALSE(rows_.index(3).data().isValid());

  std::vector<std::pair<int, int>> changed;
  QObject::connect(&rows_, &QAbstractItemModel::dataChanged,
                   [&changed](const QModelIndex& first, const QModelIndex& last) {
                     changed.emplace_back(first.row(), last.row());
                   });
  SetSourceCodePage(1251);
  rows_.Redecode();
  EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{0, 2}}));
  EXPECT_EQ(Row(1), QString::fromUtf8("\tCafй"));
  EXPECT_EQ(Row(0), QStringLiteral("MAIN.FRM\t(declarations)"));

  rows_.Clear();
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(rows_.rowCount(), 0);
  rows_.Redecode();
  EXPECT_EQ(changed.size(), 1u);
}

// Rows made on demand: only those shown are made, each once until the code page changes, and
// rows given whole afterwards replace them.
TEST_F(EngineTextListModelTest, RowsMadeOnDemandAreMadeWhenShownAndOnce) {
  std::vector<int> made;
  rows_.SetRows(100000, [&made](int row) {
    made.push_back(row);
    return row == 7 ? std::string("\tCaf\xE9") : "\tP" + std::to_string(row);
  });
  ASSERT_EQ(rows_.rowCount(), 100000);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(Row(99999), QStringLiteral("\tP99999"));
  EXPECT_EQ(Row(7), QString::fromUtf8("\tCafé"));
  EXPECT_EQ(Row(7), QString::fromUtf8("\tCafé"));
  EXPECT_EQ(made, (std::vector<int>{99999, 7}));
  EXPECT_FALSE(rows_.index(100000).data().isValid());

  SetSourceCodePage(1251);
  rows_.Redecode();
  EXPECT_EQ(Row(7), QString::fromUtf8("\tCafй"));
  EXPECT_EQ(made, (std::vector<int>{99999, 7, 7}));

  rows_.SetRows({"MAIN.FRM\t(declarations)"});
  EXPECT_EQ(rows_.rowCount(), 1);
  EXPECT_EQ(Row(0), QStringLiteral("MAIN.FRM\t(declarations)"));
  EXPECT_EQ(made.size(), 3u);
}

}  // namespace
}  // namespace vexilo::widgets
