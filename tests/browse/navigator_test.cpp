// The navigator: each kind reaches the one opener registered for it with the request's
// fields, a missing opener refuses, and registering tells the commands to look again.
#include <QSignalSpy>
#include <QTest>
#include <optional>

#include "browse/navigator.h"

namespace vexilo::browse {
namespace {

// Checks the navigator's routing from request to opener. The tests register callbacks that write
// into local variables, make requests through the navigator's Show methods, and then compare what
// the callbacks stored. Each test builds its own Navigator, so no registration carries over from
// one to the next. The callbacks hold references to those locals, so requests may be made only
// while the locals exist.
struct Received {
  WindowKind kind;
  ShowRequest request;
};

// Registers an opener for every kind that keeps the last request.
void RecordAll(Navigator& navigator, std::optional<Received>& last) {
  // The cast relies on the kinds being numbered from 0 to kWindowKindCount - 1 without gaps.
  for (std::size_t k = 0; k < kWindowKindCount; ++k) {
    const auto kind = static_cast<WindowKind>(k);
    // The kind is captured by value, so the record names the opener that ran, while all openers
    // share the one last.
    navigator.Register(kind, [&last, kind](const ShowRequest& r) { last = Received{kind, r}; });
  }
}

}  // namespace

class NavigatorTest : public QObject {
  Q_OBJECT

 private slots:
  void eachRequestReachesItsKind() {
    Navigator navigator;
    std::optional<Received> last;
    RecordAll(navigator, last);
    struct Case {
      std::function<bool()> ask;
      WindowKind kind;
      int32_t fileIdx, procIdx;
      int64_t sourcePos;
      CallTreeScope scope;
      std::string path;
    };
    // Fields a call doesn't pass are listed too, which pins their defaults: ShowFile(4) must
    // arrive with procIdx 0, sourcePos 0 and an empty path. ShowCallTree appears twice because
    // both scopes go to the same kind and differ only in the request.
    const Case cases[] = {
        {[&] { return navigator.ShowFile(4); }, WindowKind::FileDetails, 4, 0, 0,
         CallTreeScope::AllProcedures, ""},
        {[&] { return navigator.ShowProcedure(7); }, WindowKind::ProcedureDetails, 0, 7, 0,
         CallTreeScope::AllProcedures, ""},
        {[&] { return navigator.ShowVariables(); }, WindowKind::VariableList, 0, 0, 0,
         CallTreeScope::AllProcedures, ""},
        {[&] { return navigator.ShowSource(2, 9, 1234); }, WindowKind::Hypertext, 2, 9, 1234,
         CallTreeScope::AllProcedures, ""},
        {[&] { return navigator.ShowFileCallTree(); }, WindowKind::FileCallTree, 0, 0, 0,
         CallTreeScope::AllProcedures, ""},
        {[&] { return navigator.ShowCallTree(CallTreeScope::SelectedFile, 3, 5); },
         WindowKind::ProcedureCallTree, 3, 5, 0, CallTreeScope::SelectedFile, ""},
        {[&] { return navigator.ShowCallTree(CallTreeScope::SelectedProcedure, 3, 5); },
         WindowKind::ProcedureCallTree, 3, 5, 0, CallTreeScope::SelectedProcedure, ""},
        {[&] { return navigator.InspectFrx(6, "/P/MAIN.FRX"); }, WindowKind::FrxInspector, 6, 0, 0,
         CallTreeScope::AllProcedures, "/P/MAIN.FRX"},
        {[&] { return navigator.ShowConstantsModule(); }, WindowKind::ConstantsModule, 0, 0, 0,
         CallTreeScope::AllProcedures, ""},
        {[&] { return navigator.ShowArchive(); }, WindowKind::Archive, 0, 0, 0,
         CallTreeScope::AllProcedures, ""},
    };
    for (const Case& c : cases) {
      // Without the reset, a request that reached no opener could be checked against the previous
      // case's record.
      last.reset();
      QVERIFY(c.ask());
      QVERIFY(last.has_value());
      QCOMPARE(last->kind, c.kind);
      QCOMPARE(last->request.fileIdx, c.fileIdx);
      QCOMPARE(last->request.procIdx, c.procIdx);
      QCOMPARE(last->request.sourcePos, c.sourcePos);
      QCOMPARE(last->request.scope, c.scope);
      QCOMPARE(last->request.path, c.path);
    }
  }

  void withoutAnOpenerNothingIsShown() {
    Navigator navigator;
    std::optional<Received> last;
    RecordAll(navigator, last);
    navigator.Unregister(WindowKind::ProcedureDetails);
    QVERIFY(!navigator.Has(WindowKind::ProcedureDetails));
    QVERIFY(navigator.Has(WindowKind::FileDetails));
    QVERIFY(!navigator.ShowProcedure(7));
    // Every other kind still has an opener here, so an empty record shows that the request wasn't
    // passed to one of them.
    QVERIFY(!last.has_value());

    Navigator empty;
    for (std::size_t k = 0; k < kWindowKindCount; ++k)
      QVERIFY(!empty.Show(static_cast<WindowKind>(k), ShowRequest{}));
  }

  // The signal comes when a kind gains or loses its opener, not when one replaces another.
  void registeringTellsTheCommands() {
    Navigator navigator;
    // The spy counts only signals emitted after it is attached, so it must come before the first
    // Register.
    QSignalSpy changed(&navigator, &Navigator::kindsChanged);
    int first = 0, second = 0;
    navigator.Register(WindowKind::Hypertext, [&](const ShowRequest&) { ++first; });
    QCOMPARE(changed.count(), 1);
    navigator.Register(WindowKind::Hypertext, [&](const ShowRequest&) { ++second; });
    QCOMPARE(changed.count(), 1);
    QVERIFY(navigator.ShowSource(1, 1));
    QCOMPARE(first, 0);
    QCOMPARE(second, 1);
    navigator.Unregister(WindowKind::Hypertext);
    QCOMPARE(changed.count(), 2);
    // The kind has no opener by now, so this changes nothing and the count stays at 2.
    navigator.Unregister(WindowKind::Hypertext);
    QCOMPARE(changed.count(), 2);
  }

  // An opener may replace itself while it runs (a window made on first use).
  void anOpenerMayReplaceItself() {
    Navigator navigator;
    int made = 0, shown = 0;
    navigator.Register(WindowKind::VariableList, [&](const ShowRequest&) {
      ++made;
      // This replaces the stored opener while it is still running, so the navigator must keep the
      // running callable alive until it returns.
      navigator.Register(WindowKind::VariableList, [&](const ShowRequest&) { ++shown; });
    });
    QVERIFY(navigator.ShowVariables());
    // The first request ran the outer opener (made 1, shown 0); this one reaches its replacement
    // (made 1, shown 1).
    QVERIFY(navigator.ShowVariables());
    QCOMPARE(made, 1);
    QCOMPARE(shown, 1);
  }
};

}  // namespace vexilo::browse

QTEST_MAIN(vexilo::browse::NavigatorTest)
#include "navigator_test.moc"
