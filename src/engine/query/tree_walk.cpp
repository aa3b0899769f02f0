// The depth-first tree walk over Calls or Needs, with an explicit path.
#include "engine/query/tree_walk.h"

#include <algorithm>

#include "engine/analysis.h"
#include "engine/query/tables.h"
#include "engine/text_utils.h"

namespace vexilo::query {
namespace {

// The relation list of a node: its entries 1..count.
const int32_t* RelationEntries(const Analysis& a, TreeRelation relation, int32_t node, int* count) {
  // The count is capped at the relation's maximum, so a larger stored count cannot take a caller's
  // loop past it. node is not checked here: TreeChildren tests it first, and Walk asks only for
  // nodes it has expanded.
  if (relation == TreeRelation::Calls) {
    const SparseRelationList<kMaxCalls>& calls = a.Procs[node].Calls;
    *count = std::min(calls.Count(), kMaxCalls);
    return calls.Entries();
  }
  const RelationList<kMaxNeeds>& needs = a.Files[node].Needs;
  *count = std::min(needs.count, kMaxNeeds);
  return needs.items.data();
}

}  // namespace

// onPath_ has one slot more than there are records, because records are numbered from 1 and index
// it directly.
TreeWalker::TreeWalker(const Analysis& analysis, TreeRelation relation)
    : a_(analysis),
      relation_(relation),
      onPath_(static_cast<std::size_t>(relation == TreeRelation::Calls ? analysis.NumProcs
                                                                       : analysis.NumFiles) +
                  1,
              0) {}

bool IsTreeNode(const Analysis& a, TreeRelation relation, int32_t index) {
  if (relation == TreeRelation::Calls)
    return IsProcIndex(a, index) && !a.Procs[index].IsDeclarations;
  return IsFileIndex(a, index);
}

std::vector<int32_t> TreeChildren(const Analysis& a, TreeRelation relation, int32_t node) {
  std::vector<int32_t> children;
  if (!IsTreeNode(a, relation, node)) return children;
  int count = 0;
  const int32_t* entries = RelationEntries(a, relation, node, &count);
  for (int i = 1; i <= count; ++i)
    if (IsTreeNode(a, relation, entries[i])) children.push_back(entries[i]);
  return children;
}

bool TreeWalker::IsNode(int32_t index) const {
  return IsTreeNode(a_, relation_, index);
}

const int32_t* TreeWalker::Children(int32_t node, int* count) const {
  return RelationEntries(a_, relation_, node, count);
}

bool TreeWalker::Walk(int32_t root, int32_t parent, const TreeVisitor& visit) {
  const Step first = Visit(root, 0, parent, visit);
  // A root that is no node comes back as kLeaf, so the walk ends with true and the visitor is
  // never called.
  if (first != Step::kExpand) return first != Step::kStop;
  // A node's mark is set with its push and cleared with its pop. A node met again on another
  // branch is therefore expanded again; only one that is its own ancestor is recursive. If A calls
  // B and C, and B calls A, the visits are A, B, A (recursive), C.
  onPath_[root] = 1;
  path_.push_back({root, 1});
  while (!path_.empty()) {
    const int32_t above = path_.back().node;
    int count = 0;
    const int32_t* children = Children(above, &count);
    // Advanced before the child is visited, so the walk resumes at the following entry once the
    // child's frame is popped.
    const int i = path_.back().next++;
    if (i > count) {
      onPath_[above] = 0;
      path_.pop_back();
      continue;
    }
    const int32_t child = children[i];
    // The path's length is the child's depth: with only the root on it, the child is at 1.
    const Step step = Visit(child, static_cast<int>(path_.size()), above, visit);
    if (step == Step::kStop) {
      // The marks outlive the call, so a stopped walk has to clear them or the next Walk would
      // take these nodes for recursive.
      for (const Frame& frame : path_) onPath_[frame.node] = 0;
      path_.clear();
      return false;
    }
    if (step == Step::kExpand) {
      onPath_[child] = 1;
      path_.push_back({child, 1});
    }
  }
  return true;
}

TreeWalker::Step TreeWalker::Visit(int32_t node, int depth, int32_t parent,
                                   const TreeVisitor& visit) {
  if (!IsNode(node)) return Step::kLeaf;
  const bool recursive = onPath_[node] != 0;
  if (!visit(TreeNode{depth, node, parent, recursive})) return Step::kStop;
  return recursive ? Step::kLeaf : Step::kExpand;
}

std::string CallTreeNodeText(const Analysis& a, const TreeNode& node) {
  const ProcRecord& record = a.Procs[node.index];
  std::string text(TrimTrailingSpaces(record.Name));
  if (node.recursive) text += " <recursive call>";
  // The index test comes first, so a parent of 0 never reaches Procs.
  if (!IsProcIndex(a, node.parent) || a.Procs[node.parent].FileIdx != record.FileIdx)
    text += " (" + FileNameOf(a, record.FileIdx) + ")";
  return text;
}

}  // namespace vexilo::query
