// The call trees of the outline windows: the project, file and procedure items that the
// reports' walk (engine/query/tree_walk.h) gives, each branch's children made only when it is
// first opened. The walk is exponential in the paths through a project, so a tree is never
// made whole: it opens at once whatever its size, and "*", which opens everything below an
// item, stops at a limit of items.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/host.h"

namespace vexilo {
class Analysis;
}

namespace vexilo::query {

enum class CallTreeForm {
  Files,           // which file needs which, from every Basic file
  AllProcedures,   // every procedure a root, under a heading for its file
  FileProcedures,  // the procedures of one file as roots
  Procedure,       // the tree of one procedure
};

// Whether a tree can be shown for the selection (fileIdx, procIdx: the selected file and
// procedure, 0 for none). A refusal with an empty message says nothing: nothing is selected.
struct CallTreeDecision {
  bool open = false;
  Message message;
};
CallTreeDecision DecideCallTree(const Analysis& analysis, CallTreeForm form, int32_t fileIdx,
                                int32_t procIdx);

// The window's caption.
std::string CallTreeCaption(const Analysis& analysis, CallTreeForm form, int32_t fileIdx,
                            int32_t procIdx);

// What opening a whole branch says when it would pass the outline's limit.
Message CallTreeTooLarge(CallTreeForm form);

// The outline's limits: beyond so many items the widget and the memory it takes grow too
// slow to use, and an outline control lays out an open branch by recursion, one level at a
// time, so a long call chain opened whole would exhaust the machine stack.
inline constexpr int64_t kMaxOutlineItems = 200000;
inline constexpr int kMaxOutlineDepth = 1000;

// An item's picture, by its indentation and whether it is open.
enum class OutlinePicture { ClosedFolder = 0, OpenFolder = 1, Leaf = 2 };

// What "*" did: the items whose expanded flag it changed, in outline order, and whether it
// stopped at the limit (what it changed before then stays changed).
struct AsteriskResult {
  std::vector<int32_t> changed;
  bool tooLarge = false;
};

// The outline of one tree. Items are numbered in the order they are made; item 0 is the
// first item of the outline (the project, or the file of a one-file or one-procedure tree)
// and the only one without a parent. The tables must not change while it lives.
class CallTreeOutline {
 public:
  static constexpr int32_t kNoItem = -1;

  // The first item and, as the form opens them, the branches shown expanded; the selection
  // must be one DecideCallTree opens.
  CallTreeOutline(const Analysis& analysis, CallTreeForm form, int32_t fileIdx, int32_t procIdx);

  CallTreeForm form() const { return form_; }
  // Items made so far.
  int64_t ItemCount() const { return static_cast<int64_t>(items_.size()); }
  bool IsItem(int32_t item) const {
    return item >= 0 && item < static_cast<int32_t>(items_.size());
  }

  // The children, made on the first question that needs them.
  int ChildCount(int32_t item);
  int32_t Child(int32_t item, int row);
  // Without making them.
  bool HasChildren(int32_t item) const;
  bool ChildrenMade(int32_t item) const { return items_[item].childrenMade; }
  int32_t Parent(int32_t item) const { return items_[item].parent; }
  // The item's place among its parent's children.
  int Row(int32_t item) const { return items_[item].row; }

  std::string Text(int32_t item) const;
  int Indentation(int32_t item) const { return items_[item].indentation; }
  bool Expanded(int32_t item) const { return items_[item].expanded; }
  void SetExpanded(int32_t item, bool expanded) { items_[item].expanded = expanded; }
  OutlinePicture Picture(int32_t item) const;

  // The items open when the window is first shown, parents first.
  std::vector<int32_t> OpenItems() const;

  // The "*" key on item `selected`: every item after it in the outline, up to the next one
  // of its indentation, opens or closes; the selected item opens with them. Items are made
  // as opening reaches them, until the outline would hold more than maxItems or an item
  // deeper than kMaxOutlineDepth would open. yield is called now and then while it works.
  AsteriskResult Asterisk(int32_t selected, int64_t maxItems = kMaxOutlineItems,
                          const std::function<void()>& yield = {});

 private:
  enum class Kind : uint8_t {
    Project,   // the project file: the first item of the whole-project trees
    Heading,   // a file over its procedures' trees
    FileNode,  // a node of a file tree
    ProcNode,  // a node of a procedure tree
  };
  struct Item {
    int32_t parent = kNoItem;
    int32_t firstChild = kNoItem;  // the children are made together, in a run of items
    int32_t childCount = 0;
    int32_t row = 0;
    int32_t record = 0;      // the Files or Procs entry (a heading: its file)
    int32_t walkParent = 0;  // a node: the record above it, as the node text takes it
    int32_t firstProc = 0;   // a heading: the first of its run of procedures
    int32_t indentation = 0;
    Kind kind = Kind::Project;
    bool recursive = false;
    bool expanded = false;
    bool childrenMade = false;
  };
  // A child about to be made.
  struct Made {
    Kind kind;
    int32_t record;
    int32_t walkParent;
    int32_t firstProc;
    bool recursive;
  };

  int32_t Add(int32_t parent, const Made& made);
  std::vector<Made> ChildrenOf(int32_t item) const;
  std::vector<Made> ProjectChildren() const;
  std::vector<Made> HeadingChildren(const Item& heading) const;
  std::vector<Made> NodeChildren(int32_t item) const;
  // Whether record is on the path from the walk's root down to item.
  bool OnPath(int32_t item, int32_t record) const;
  // False, with nothing made, when the children would pass maxItems.
  bool MakeChildren(int32_t item, int64_t maxItems);
  // The item after `item` in the outline; children not made yet are made when `make` is set
  // (false in *tooLarge when the limit stops it), else passed over as if there were none.
  int32_t Next(int32_t item, bool make, int64_t maxItems, bool* tooLarge);

  const Analysis& a_;
  CallTreeForm form_;
  std::vector<Item> items_;
};

}  // namespace vexilo::query
