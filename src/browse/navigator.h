// The one place that opens the browsing windows and tools: a window, the main window or a
// report asks it to show a file, a procedure, a source position or a call tree, and the
// window registered for that kind shows it. Windows never include each other. The navigator
// also tells every open browsing window when an analysis run begins and ends, because a run
// rebuilds the tables they read while it processes events.
#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexilo::browse {

class BrowseWindow;

// The kinds of window (or tool) a request can go to; at most one opener serves each.
enum class WindowKind {
  FileDetails,
  ProcedureDetails,
  VariableList,
  Hypertext,
  FileCallTree,
  ProcedureCallTree,
  FrxInspector,
  ConstantsModule,
  Archive,
  Graph,
};
inline constexpr std::size_t kWindowKindCount = 10;
static_assert(static_cast<std::size_t>(WindowKind::Graph) + 1 == kWindowKindCount);

// Which procedures a procedure call tree starts from.
enum class CallTreeScope { AllProcedures, SelectedFile, SelectedProcedure };

// What to show. Indexes are the tables' own (1-based, 0 for none); each kind reads the fields
// it needs: a file (fileIdx), a procedure (procIdx), a source position (fileIdx, procIdx
// and sourcePos), a call tree (scope with fileIdx or procIdx), a resource file (fileIdx and
// path).
struct ShowRequest {
  int32_t fileIdx = 0;
  int32_t procIdx = 0;
  // The 1-based byte offset in the file to bring into view; 0 for the procedure's start.
  int64_t sourcePos = 0;
  CallTreeScope scope = CallTreeScope::AllProcedures;
  std::string path;
  // A name to mark in a declarations section shown as hypertext; empty for none.
  std::string marked;
};

class Navigator : public QObject {
  Q_OBJECT

 public:
  // Shows a request; it opens (or makes) its window, brings it up and shows the request.
  using Opener = std::function<void(const ShowRequest&)>;

  explicit Navigator(QObject* parent = nullptr);
  ~Navigator() override;

  // One opener per kind: a later one replaces the earlier; an empty one unregisters.
  void Register(WindowKind kind, Opener opener);
  void Unregister(WindowKind kind) { Register(kind, {}); }
  // Whether a window serves this kind: the commands that open it are enabled only then.
  bool Has(WindowKind kind) const;

  // Hands the request to the kind's opener; false when none is registered.
  bool Show(WindowKind kind, const ShowRequest& request);
  bool ShowFile(int32_t fileIdx);
  bool ShowProcedure(int32_t procIdx);
  bool ShowVariables();
  // The hypertext view of a file at a procedure, or at a byte offset inside the file; marked:
  // a name to mark when the procedure is the file's declarations section.
  bool ShowSource(int32_t fileIdx, int32_t procIdx, int64_t sourcePos = 0,
                  const std::string& marked = {});
  bool ShowFileCallTree();
  bool ShowCallTree(CallTreeScope scope, int32_t fileIdx, int32_t procIdx);
  bool InspectFrx(int32_t fileIdx, const std::string& path);
  bool ShowConstantsModule();
  bool ShowArchive();
  // The graph window: the file graph for fileIdx 0, else that file's call graph.
  bool ShowGraph(int32_t fileIdx);

  // The run's start and end, from the engine's host: every open browsing window is told.
  // A window made during a run starts in the run state.
  void RunStarted();
  void RunFinished(bool completed);
  bool RunActive() const { return runActive_; }
  // Another project replaces the tables: every browsing window closes, since the indexes it
  // shows mean nothing there.
  void CloseWindows();
  // Every open browsing window reads the tables again, as after a run: for a change in how
  // their texts are shown (the sources' code page).
  void RefreshWindows();

  // The browsing windows alive now, in the order they were made.
  std::vector<BrowseWindow*> Windows() const;

 signals:
  // An opener was registered or removed: the commands' enabled states may change.
  void kindsChanged();
  // CloseWindows is closing every window: what outlives a window (the hypertext view's Back
  // ring) starts over too.
  void closingAll();

 private:
  friend class BrowseWindow;
  void AddWindow(BrowseWindow* window);
  void RemoveWindow(BrowseWindow* window);

  std::array<Opener, kWindowKindCount> openers_;
  std::vector<QPointer<BrowseWindow>> windows_;
  bool runActive_ = false;
};

}  // namespace vexilo::browse
