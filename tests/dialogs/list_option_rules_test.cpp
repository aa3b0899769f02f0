// The dead-code pair rule of the List Procedures options and the hold of the options an
// analysis run overrides.
#include "dialogs/list_option_rules.h"

#include <gtest/gtest.h>

namespace vexilo::dialogs {
namespace {

TEST(DeadCodePairTest, NeverLeavesBothCleared) {
  struct Case {
    DeadCodeSelection afterClick;
    DeadCodeOption clicked;
    DeadCodeSelection expected;
  };
  const Case cases[] = {
      // Clearing one while the other is cleared ticks the other again.
      {{false, false}, DeadCodeOption::Used, {false, true}},
      {{false, false}, DeadCodeOption::Unused, {true, false}},
      // Any other combination is left as the user made it.
      {{false, true}, DeadCodeOption::Used, {false, true}},
      {{true, false}, DeadCodeOption::Unused, {true, false}},
      {{true, true}, DeadCodeOption::Used, {true, true}},
      {{true, true}, DeadCodeOption::Unused, {true, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AfterDeadCodeClick(c.afterClick, c.clicked), c.expected)
        << c.afterClick.used << c.afterClick.unused << static_cast<int>(c.clicked);
  }
}

TEST(RunHoldTest, CompletedRunGivesBackTheValuesSavedAtItsStart) {
  RunHold<ProcedureRunValues> hold;
  const ProcedureRunValues user{false, true, false, true};
  hold.Start(user);
  EXPECT_TRUE(hold.held());
  EXPECT_EQ(hold.Finish(true), user);
  EXPECT_FALSE(hold.held());
  EXPECT_EQ(hold.Finish(true), std::nullopt);
}

TEST(RunHoldTest, StoppedRunKeepsTheUserValuesForTheNextCompletedRun) {
  RunHold<bool> hold;
  hold.Start(true);
  EXPECT_EQ(hold.Finish(false), std::nullopt);
  EXPECT_TRUE(hold.held());
  // The next run starts from the run's overridden value, which must not replace the user's.
  hold.Start(kFileDetailsDuringRun);
  EXPECT_EQ(hold.Finish(true), true);
}

TEST(RunHoldTest, FinishWithoutStartGivesNothing) {
  RunHold<bool> hold;
  EXPECT_EQ(hold.Finish(true), std::nullopt);
  EXPECT_EQ(hold.Finish(false), std::nullopt);
  EXPECT_FALSE(hold.held());
}

}  // namespace
}  // namespace vexilo::dialogs
