#include "engine/stable_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/thread_team.h"

namespace vexilo {
namespace {

// Any team gives the order of one stable sort: few keys or many, parts left empty when the
// members outnumber the keys, an odd run left over at a merge, equal keys in their order,
// keys alike in their first bytes.
TEST(StableOrderTest, ATeamOfAnySizeGivesTheOrderOfOneStableSort) {
  std::mt19937 random(7);
  for (const int count : {0, 1, 5, 100, 5000}) {
    std::vector<std::string> keys;
    // Short keys, and long ones that only their ends tell apart.
    for (int k = 0; k < count; ++k)
      keys.push_back((k % 2 ? "k" : "a long common head ") + std::to_string(random() % 40));
    std::vector<int32_t> expected(keys.size());
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(),
                     [&keys](int32_t a, int32_t b) { return keys[a] < keys[b]; });
    for (const int members : {1, 2, 3, 7, 8}) {
      StableOrder order(keys);
      RunAsTeam(members, [&order](int member, int team, ThreadTeam& sync) {
        order.Work(member, team, sync);
      });
      EXPECT_EQ(order.Result(), expected) << count << " keys, " << members << " members";
    }
  }
}

}  // namespace
}  // namespace vexilo
