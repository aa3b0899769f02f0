// The call trees of the outline windows, made a branch at a time.
#include "engine/query/call_tree_outline.h"

#include <limits>

#include "engine/analysis.h"
#include "engine/path_utils.h"
#include "engine/query/file_procs.h"
#include "engine/query/tables.h"
#include "engine/query/tree_walk.h"
#include "engine/text_utils.h"

namespace vexilo::query {
namespace {

constexpr const char* kNotEnded = "The analysis has not ended yet... Please be patient!";
constexpr const char* kTooLarge =
    "Call tree too large. For large projects, use call tree reports from the Report menu "
    "instead.";
constexpr const char* kAllTooLarge =
    "Call tree too large. For large projects, use call tree reports from the Report menu "
    "instead, or view the tree for the selected file only.";

// How many items "*" passes between two calls of its yield.
constexpr int64_t kYieldEvery = 4096;

// The false flag refuses the tree, and the message carries the reason for the user.
CallTreeDecision Refused(std::string text, MessageIcon icon) {
  return CallTreeDecision{false, Message{std::move(text), icon}};
}

// The phase is tested before the index, so during a run the answer is the request to wait, even
// for a bad index. An index outside Files gets the default decision, with no text of its own made
// here. Only then is the record read, which makes the access to Files valid.
CallTreeDecision FileProceduresDecision(const Analysis& a, int32_t fileIdx) {
  if (a.AnalysisPhase < 2) return Refused(kNotEnded, MessageIcon::Information);
  if (!IsFileIndex(a, fileIdx)) return {};
  const FileRecord& file = a.Files[fileIdx];
  const std::string name = FileNameOnly(file.Path);
  if (!file.IsBasic)
    return Refused("File " + name + " is not a basic file.", MessageIcon::Exclamation);
  if (file.IsBinary)
    return Refused("File " + name + " was not saved in text format.", MessageIcon::Exclamation);
  return CallTreeDecision{true, {}};
}

CallTreeDecision ProcedureDecision(const Analysis& a, int32_t procIdx) {
  if (a.AnalysisPhase < 2) return Refused(kNotEnded, MessageIcon::Information);
  if (!IsProcIndex(a, procIdx)) return {};
  if (a.Procs[procIdx].IsDeclarations)
    return Refused("Cannot show a call tree for a declarations section", MessageIcon::Exclamation);
  return CallTreeDecision{true, {}};
}

}  // namespace

// Only the forms tied to one file or procedure depend on their index and on the phase. The two
// whole-project forms use neither index and are accepted at once.
CallTreeDecision DecideCallTree(const Analysis& a, CallTreeForm form, int32_t fileIdx,
                                int32_t procIdx) {
  switch (form) {
    case CallTreeForm::FileProcedures:
      return FileProceduresDecision(a, fileIdx);
    case CallTreeForm::Procedure:
      return ProcedureDecision(a, procIdx);
    case CallTreeForm::Files:
    case CallTreeForm::AllProcedures:
      break;
  }
  return CallTreeDecision{true, {}};
}

std::string CallTreeCaption(const Analysis& a, CallTreeForm form, int32_t fileIdx,
                            int32_t procIdx) {
  switch (form) {
    case CallTreeForm::Files:
      return "File Call Tree";
    case CallTreeForm::AllProcedures:
      return "Procedure Call Tree";
    case CallTreeForm::FileProcedures:
      return "Procedure Call Tree: " + FileNameOf(a, fileIdx);
    case CallTreeForm::Procedure:
      break;
  }
  // ProcAt gives null for an index it has no procedure for, and the caption then ends after the
  // colon.
  const ProcRecord* proc = ProcAt(a, procIdx);
  return "Procedure Call Tree: " + (proc ? std::string(TrimTrailingSpaces(proc->Name)) : "");
}

Message CallTreeTooLarge(CallTreeForm form) {
  return Message{form == CallTreeForm::AllProcedures ? kAllTooLarge : kTooLarge,
                 MessageIcon::Information};
}

// Item 0 is the root, and the other methods count on it being there. Whole-project trees start
// with the root alone, and their branches are made when asked for. The other two forms have a file
// heading as root and make its children here, since it is shown open if it has any.
CallTreeOutline::CallTreeOutline(const Analysis& analysis, CallTreeForm form, int32_t fileIdx,
                                 int32_t procIdx)
    : a_(analysis), form_(form) {
  switch (form) {
    case CallTreeForm::Files:
    case CallTreeForm::AllProcedures:
      Add(kNoItem, Made{Kind::Project, 0, 0, 0, false});
      return;
    case CallTreeForm::FileProcedures:
      Add(kNoItem, Made{Kind::Heading, fileIdx, 0, 0, false});
      if (ChildCount(0) > 0) SetExpanded(0, true);
      return;
    case CallTreeForm::Procedure:
      break;
  }
  const ProcRecord* proc = ProcAt(a_, procIdx);
  Add(kNoItem, Made{Kind::Heading, proc ? proc->FileIdx : 0, 0, procIdx, false});
  // The file and the procedure below it are shown open.
  if (ChildCount(0) == 0) return;
  SetExpanded(0, true);
  // Child(0, 0) is the procedure itself. It is opened only when it calls something, so an item
  // without children is never marked open here.
  if (ChildCount(Child(0, 0)) > 0) SetExpanded(Child(0, 0), true);
}

// Appends one item without children and returns its index, which stays valid because items are
// only ever added at the end. A heading as root starts at indentation 1, as it would below a
// project item. Procedures directly under a heading therefore have indentation 2 in every form,
// which Text relies on.
int32_t CallTreeOutline::Add(int32_t parent, const Made& made) {
  Item item;
  item.parent = parent;
  item.record = made.record;
  item.walkParent = made.walkParent;
  item.firstProc = made.firstProc;
  item.kind = made.kind;
  item.recursive = made.recursive;
  if (parent == kNoItem)
    item.indentation = made.kind == Kind::Project ? 0 : 1;
  else
    item.indentation = items_[parent].indentation + 1;
  items_.push_back(item);
  return static_cast<int32_t>(items_.size()) - 1;
}

std::vector<CallTreeOutline::Made> CallTreeOutline::ProjectChildren() const {
  std::vector<Made> made;
  if (form_ == CallTreeForm::Files) {
    for (int32_t f = 1; IsFileIndex(a_, f); ++f)
      if (a_.Files[f].IsBasic) made.push_back(Made{Kind::FileNode, f, f, 0, false});
    return made;
  }
  // A heading wherever the file changes in table order, as the report has its file lines.
  int32_t file = 0;
  // Each heading keeps the first procedure of its run, from which HeadingChildren finds the rest.
  // With file indexes 1, 1, 2, 1 for procedures 1 to 4, headings are made at procedures 1, 3 and
  // 4, so file 1 appears twice.
  for (int32_t p = 1; IsProcIndex(a_, p); ++p) {
    if (a_.Procs[p].FileIdx == file) continue;
    file = a_.Procs[p].FileIdx;
    made.push_back(Made{Kind::Heading, file, 0, p, false});
  }
  return made;
}

std::vector<CallTreeOutline::Made> CallTreeOutline::HeadingChildren(const Item& heading) const {
  std::vector<Made> made;
  // The root of a one-procedure tree has no node above it, so it shows its file.
  if (form_ == CallTreeForm::Procedure) {
    if (IsTreeNode(a_, TreeRelation::Calls, heading.firstProc))
      made.push_back(Made{Kind::ProcNode, heading.firstProc, 0, 0, false});
    return made;
  }
  // Both remaining forms come down to a half-open range from first to end. A single file's range
  // comes from ProcsOfFile; in the whole-project tree it is the run that ProjectChildren started
  // at firstProc, ending where the file index changes.
  int32_t first = heading.firstProc;
  int32_t end = first;
  if (form_ == CallTreeForm::FileProcedures) {
    const ProcRange procs = ProcsOfFile(a_, heading.record);
    first = procs.first();
    end = first + procs.size();
  } else {
    while (IsProcIndex(a_, end) && a_.Procs[end].FileIdx == heading.record) ++end;
  }
  // Procedures that are no nodes of the call relation are left out. The others name themselves as
  // their walk parent, where the root of a one-procedure tree has 0.
  for (int32_t p = first; p < end; ++p)
    if (IsTreeNode(a_, TreeRelation::Calls, p))
      made.push_back(Made{Kind::ProcNode, p, p, 0, false});
  return made;
}

// The search begins with the item itself, so a procedure that calls itself is found at once. It
// ends at the first heading or project item, because a heading's record is a file index and could
// equal a procedure's index by chance.
bool CallTreeOutline::OnPath(int32_t item, int32_t record) const {
  for (int32_t k = item; k != kNoItem; k = items_[k].parent) {
    const Item& on = items_[k];
    if (on.kind != Kind::FileNode && on.kind != Kind::ProcNode) break;
    if (on.record == record) return true;
  }
  return false;
}

// A child already on the path to the root is added once more, marked recursive, and gets no
// children of its own. If A calls B and B calls A, the branch is A, B, A and ends there, which
// keeps every branch finite.
std::vector<CallTreeOutline::Made> CallTreeOutline::NodeChildren(int32_t item) const {
  std::vector<Made> made;
  const Item& node = items_[item];
  if (node.recursive) return made;
  const TreeRelation relation =
      node.kind == Kind::FileNode ? TreeRelation::FileUses : TreeRelation::Calls;
  for (const int32_t child : TreeChildren(a_, relation, node.record))
    made.push_back(Made{node.kind, child, node.record, 0, OnPath(item, child)});
  return made;
}

std::vector<CallTreeOutline::Made> CallTreeOutline::ChildrenOf(int32_t item) const {
  switch (items_[item].kind) {
    case Kind::Project:
      return ProjectChildren();
    case Kind::Heading:
      return HeadingChildren(items_[item]);
    case Kind::FileNode:
    case Kind::ProcNode:
      break;
  }
  return NodeChildren(item);
}

// Makes all children of an item in one go, so that they lie next to each other in items_: Child
// and Next find siblings by adding to an index. The limit is tested before anything is added, so a
// refusal leaves the tree as it was. With 90 items and a limit of 100, 10 children still fit and
// 11 are refused. Children made earlier are accepted whatever the limit.
bool CallTreeOutline::MakeChildren(int32_t item, int64_t maxItems) {
  if (items_[item].childrenMade) return true;
  const std::vector<Made> children = ChildrenOf(item);
  if (ItemCount() + static_cast<int64_t>(children.size()) > maxItems) return false;
  const int32_t first = static_cast<int32_t>(items_.size());
  for (std::size_t row = 0; row < children.size(); ++row)
    items_[Add(item, children[row])].row = static_cast<int32_t>(row);
  // This reference is taken only after the loop, since Add appends to items_ and could move the
  // items under an earlier one.
  Item& made = items_[item];
  made.childrenMade = true;
  made.firstChild = children.empty() ? kNoItem : first;
  made.childCount = static_cast<int32_t>(children.size());
  return true;
}

// Making the children has no limit here, so it cannot be refused and the count is final.
int CallTreeOutline::ChildCount(int32_t item) {
  MakeChildren(item, std::numeric_limits<int64_t>::max());
  return items_[item].childCount;
}

// ChildCount makes the children first, so firstChild is set by the time it is read. A negative row
// returns before anything is made.
int32_t CallTreeOutline::Child(int32_t item, int row) {
  if (row < 0 || row >= ChildCount(item)) return kNoItem;
  return items_[item].firstChild + row;
}

// Answers without making items, so it can be asked of any line cheaply in memory. For children not
// made yet, the tests must agree with what ChildrenOf would return.
bool CallTreeOutline::HasChildren(int32_t item) const {
  const Item& it = items_[item];
  if (it.childrenMade) return it.childCount > 0;
  switch (it.kind) {
    case Kind::Project:
      if (form_ == CallTreeForm::AllProcedures) return IsProcIndex(a_, 1);
      for (int32_t f = 1; IsFileIndex(a_, f); ++f)
        if (a_.Files[f].IsBasic) return true;
      return false;
    case Kind::Heading:
      return !HeadingChildren(it).empty();
    case Kind::FileNode:
      return !it.recursive && !TreeChildren(a_, TreeRelation::FileUses, it.record).empty();
    case Kind::ProcNode:
      break;
  }
  return !it.recursive && !TreeChildren(a_, TreeRelation::Calls, it.record).empty();
}

std::string CallTreeOutline::Text(int32_t item) const {
  const Item& it = items_[item];
  switch (it.kind) {
    case Kind::Project:
      return FileNameOnly(a_.ProjectPath);
    case Kind::Heading:
      return FileNameOf(a_, it.record);
    case Kind::FileNode:
      return FileNameOf(a_, it.record) + (it.recursive ? " <recursive call>" : "");
    case Kind::ProcNode:
      break;
  }
  // The level counts from the procedures below a heading: indentation 2 gives level 0, and a
  // procedure called from there gives level 1.
  return CallTreeNodeText(a_, TreeNode{it.indentation - 2, it.record, it.walkParent, it.recursive});
}

// From indentation 2 on, the picture is a leaf even for an item with children; only the project,
// headings and top-level files show folders.
OutlinePicture CallTreeOutline::Picture(int32_t item) const {
  if (items_[item].indentation >= 2) return OutlinePicture::Leaf;
  return items_[item].expanded ? OutlinePicture::OpenFolder : OutlinePicture::ClosedFolder;
}

// The order is that in which the items were made, which can differ from the order of the lines on
// screen.
std::vector<int32_t> CallTreeOutline::OpenItems() const {
  std::vector<int32_t> open;
  for (int32_t k = 0; k < static_cast<int32_t>(items_.size()); ++k)
    if (items_[k].expanded) open.push_back(k);
  return open;
}

// The item after this one, parents before their children. With make set, missing children are made
// first; an item that has children but lies too deep, or whose children would pass maxItems, sets
// tooLarge and ends the walk. An item without children is never too deep.
int32_t CallTreeOutline::Next(int32_t item, bool make, int64_t maxItems, bool* tooLarge) {
  if (make && HasChildren(item) &&
      (items_[item].indentation >= kMaxOutlineDepth || !MakeChildren(item, maxItems))) {
    *tooLarge = true;
    return kNoItem;
  }
  if (items_[item].childCount > 0) return items_[item].firstChild;
  // Siblings are made together, so the next sibling is the next item.
  for (int32_t k = item; items_[k].parent != kNoItem; k = items_[k].parent)
    if (items_[k].row + 1 < items_[items_[k].parent].childCount) return k + 1;
  return kNoItem;
}

AsteriskResult CallTreeOutline::Asterisk(int32_t selected, int64_t maxItems,
                                         const std::function<void()>& yield) {
  AsteriskResult result;
  if (!IsItem(selected)) return result;
  // The first item of a whole-project tree is open whenever anything shows, so the line
  // below it tells which way to go.
  bool open = !Expanded(selected);
  // The project item's own state is passed over in favour of its first child's: an open project
  // with closed files below it is opened further, not closed.
  if (selected == 0 && Indentation(0) == 0) {
    if (!HasChildren(0)) return result;
    open = !Expanded(Child(0, 0));
  }
  // Only items whose state really flips are recorded, so changed lists just the lines to redraw.
  const auto change = [&](int32_t item) {
    if (Expanded(item) == open) return;
    SetExpanded(item, open);
    result.changed.push_back(item);
  };
  // When closing, the selected item itself stays open and only the items after it are closed.
  if (open) change(selected);
  // Closing passes over children not made yet: they are closed. Past the end of the
  // selected item's branch, lines are made where the stop may lie among them.
  const int stop = Indentation(selected);
  int64_t passed = 0;
  // The walk ends at the next item of exactly the selected one's indentation, not at a shallower
  // one. If the selected item is the last child at indentation 2, the following heading at 1 is
  // changed too, and its first child at 2 ends the walk. When the limit ends it instead, items
  // already changed stay so and are still in the result.
  for (int32_t k = Next(selected, open, maxItems, &result.tooLarge);
       k != kNoItem && Indentation(k) != stop;
       k = Next(k, open || Indentation(k) < stop, maxItems, &result.tooLarge)) {
    change(k);
    if (yield && ++passed % kYieldEvery == 0) yield();
  }
  return result;
}

}  // namespace vexilo::query
