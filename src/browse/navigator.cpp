/*
 * Routes each show request to the one opener registered for its kind, and passes run, refresh and
 * close events on to the open windows. The convenience methods fill a ShowRequest and all go
 * through Show, which returns false for an empty slot. Browsing windows enter and leave windows_
 * themselves as friends, and the list holds guarded pointers, so a deleted window reads as null.
 */
#include "browse/navigator.h"

#include <algorithm>

#include "browse/browse_window.h"

namespace vexilo::browse {
namespace {

std::size_t Slot(WindowKind kind) {
  // The enum value is the array index: FileDetails is slot 0 and Graph slot 9 of the ten.
  return static_cast<std::size_t>(kind);
}

// The other fields keep their defaults: position 0, scope AllProcedures, empty path and name.
ShowRequest At(int32_t fileIdx, int32_t procIdx) {
  ShowRequest request;
  request.fileIdx = fileIdx;
  request.procIdx = procIdx;
  return request;
}

}  // namespace

Navigator::Navigator(QObject* parent) : QObject(parent) {}

Navigator::~Navigator() {
  // Windows that outlive the navigator stop reporting to it.
  for (const QPointer<BrowseWindow>& window : windows_)
    if (window) window->navigator_ = nullptr;
}

void Navigator::Register(WindowKind kind, Opener opener) {
  // The old state is read before the slot is overwritten, so the signal goes out only when a kind
  // becomes served or unserved. Replacing one opener with another, or clearing an empty slot, is
  // silent.
  const bool had = Has(kind);
  openers_[Slot(kind)] = std::move(opener);
  if (had != Has(kind)) emit kindsChanged();
}

bool Navigator::Has(WindowKind kind) const {
  return static_cast<bool>(openers_[Slot(kind)]);
}

bool Navigator::Show(WindowKind kind, const ShowRequest& request) {
  // A copy: the opener may register another in its place while it runs.
  const Opener opener = openers_[Slot(kind)];
  if (!opener) return false;
  opener(request);
  // True means only that an opener ran. It may still have refused the request, as the hypertext
  // opener does for a file that is not Basic text.
  return true;
}

bool Navigator::ShowFile(int32_t fileIdx) {
  return Show(WindowKind::FileDetails, At(fileIdx, 0));
}

bool Navigator::ShowProcedure(int32_t procIdx) {
  return Show(WindowKind::ProcedureDetails, At(0, procIdx));
}

bool Navigator::ShowVariables() {
  return Show(WindowKind::VariableList, ShowRequest{});
}

bool Navigator::ShowSource(int32_t fileIdx, int32_t procIdx, int64_t sourcePos,
                           const std::string& marked) {
  ShowRequest request = At(fileIdx, procIdx);
  request.sourcePos = sourcePos;
  request.marked = marked;
  return Show(WindowKind::Hypertext, request);
}

bool Navigator::ShowFileCallTree() {
  return Show(WindowKind::FileCallTree, ShowRequest{});
}

bool Navigator::ShowCallTree(CallTreeScope scope, int32_t fileIdx, int32_t procIdx) {
  ShowRequest request = At(fileIdx, procIdx);
  request.scope = scope;
  return Show(WindowKind::ProcedureCallTree, request);
}

bool Navigator::InspectFrx(int32_t fileIdx, const std::string& path) {
  ShowRequest request = At(fileIdx, 0);
  request.path = path;
  return Show(WindowKind::FrxInspector, request);
}

bool Navigator::ShowConstantsModule() {
  return Show(WindowKind::ConstantsModule, ShowRequest{});
}

bool Navigator::ShowArchive() {
  return Show(WindowKind::Archive, ShowRequest{});
}

bool Navigator::ShowGraph(int32_t fileIdx) {
  return Show(WindowKind::Graph, At(fileIdx, 0));
}

// Over a copy of guarded pointers: a window told may close (and delete) itself or another.
void Navigator::RunStarted() {
  // Set before any window is told, so RunActive() is already true inside their handlers. A window
  // made by a handler is not in the copy below and will not be told by this loop.
  runActive_ = true;
  const std::vector<QPointer<BrowseWindow>> windows = windows_;
  for (const QPointer<BrowseWindow>& window : windows)
    if (window) window->RunStarted();
}

void Navigator::RunFinished(bool completed) {
  // Cleared first for the same reason: a handler that asks RunActive() gets false.
  runActive_ = false;
  const std::vector<QPointer<BrowseWindow>> windows = windows_;
  for (const QPointer<BrowseWindow>& window : windows)
    if (window) window->RunFinished(completed);
}

void Navigator::RefreshWindows() {
  const std::vector<QPointer<BrowseWindow>> windows = windows_;
  // A window still in its run state is skipped, since the tables it would read may be half
  // rebuilt.
  for (const QPointer<BrowseWindow>& window : windows)
    if (window && !window->InRun()) window->Refresh();
}

void Navigator::CloseWindows() {
  // Emitted before the first window closes, so directly connected listeners run while the windows
  // still exist.
  emit closingAll();
  const std::vector<QPointer<BrowseWindow>> windows = windows_;
  for (const QPointer<BrowseWindow>& window : windows)
    if (window) window->close();
}

// The raw pointers are good only until a window is next deleted; use them at once and do not store
// them.
std::vector<BrowseWindow*> Navigator::Windows() const {
  std::vector<BrowseWindow*> alive;
  for (const QPointer<BrowseWindow>& window : windows_)
    if (window) alive.push_back(window.data());
  return alive;
}

void Navigator::AddWindow(BrowseWindow* window) {
  windows_.emplace_back(window);
}

void Navigator::RemoveWindow(BrowseWindow* window) {
  // Entries whose window is already gone are swept out in the same pass.
  std::erase_if(windows_, [window](const QPointer<BrowseWindow>& w) { return !w || w == window; });
}

}  // namespace vexilo::browse
