// Call trees and file trees: who calls whom (Calls), which file uses which (Needs),
// expanded depth first from a root in relation order, with a node already on the current
// path shown once more as recursive and not expanded. The walk serves the call-tree reports
// and the outline windows alike.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexilo {
class Analysis;
}

namespace vexilo::query {

enum class TreeRelation {
  Calls,     // nodes are Procs entries; declarations records give no node
  FileUses,  // nodes are Files entries
};

struct TreeNode {
  int depth = 0;           // 0 for the root
  int32_t index = 0;       // the node's record
  int32_t parent = 0;      // the node above it (for the root: the parent passed to Walk)
  bool recursive = false;  // already on the path from the root: not expanded
};

// Returning false stops the walk (a window whose outline is full).
using TreeVisitor = std::function<bool(const TreeNode& node)>;

// Walks without using the machine stack, so deep chains are safe. The marks of the current
// path live here, not in the tables.
class TreeWalker {
 public:
  TreeWalker(const Analysis& analysis, TreeRelation relation);

  // The tree of root at depth 0. False when the visitor stopped.
  bool Walk(int32_t root, int32_t parent, const TreeVisitor& visit);

 private:
  struct Frame {
    int32_t node;
    int next;  // the relation entry walked next
  };
  enum class Step { kStop, kLeaf, kExpand };

  bool IsNode(int32_t index) const;
  // The relation list of node: its entries 1..count.
  const int32_t* Children(int32_t node, int* count) const;
  Step Visit(int32_t node, int depth, int32_t parent, const TreeVisitor& visit);

  const Analysis& a_;
  TreeRelation relation_;
  std::vector<char> onPath_;
  std::vector<Frame> path_;
};

// Whether index is a node of the relation's trees: a declarations record, or an index that
// names no record, is none.
bool IsTreeNode(const Analysis& analysis, TreeRelation relation, int32_t index);
// The entries of node's relation list that are nodes, in relation order: what a walk visits
// below a node that is not recursive.
std::vector<int32_t> TreeChildren(const Analysis& analysis, TreeRelation relation, int32_t node);

// A call-tree node as the reports and outlines show it: the procedure's name, then
// " <recursive call>" when recursive, then " (file)" when the node above it is in another
// file or there is none. parent 0 in a single-procedure tree makes the root show its file.
std::string CallTreeNodeText(const Analysis& analysis, const TreeNode& node);

}  // namespace vexilo::query
