// The procedure details window's lines "Alive through:" / "Dead:" and "Unused:", each the
// console's text, its names links through the navigator; and the Report menu's unused local
// names, the console's report.
#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <sstream>

#include "browse/procedure_details_window.h"
#include "cli/cli_app.h"
#include "engine/query/verdict_reasons.h"
#include "report/report_buffer.h"
#include "support/browsing_project.h"
#include "support/main_window_fixture.h"
#include "support/widget_test.h"

namespace vexilo::desktop {
namespace {

const std::string kProject = VEXILO_FIXTURES_DIR "/verdicts/WHY.MAK";

std::string Console(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const platform::HostEnvironment environment{"/nonexistent-wine-prefix", ""};
  cli::RunCli(args, cli::Console{out, err, false, nullptr, &environment});
  return out.str();
}

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

QLabel* Label(QWidget* window, const char* name) {
  return testing::Child<QLabel>(window, QString::fromLatin1(name));
}

// A label's text as it reads on screen, links and all.
QString Shown(QLabel* label) {
  QTextDocument document;
  document.setHtml(label->text());
  return document.toPlainText();
}

QString Line(QWidget* window, const char* label, const char* value) {
  return Label(window, label)->text() + " " + Shown(Label(window, value));
}

}  // namespace

class VerdictLinesTest : public QObject {
  Q_OBJECT

 private slots:
  // Each procedure's line is the console's first line of why; a name followed shows its
  // procedure in the same window.
  void theVerdictLineIsTheConsoles() {
    testing::BrowsingProject b(kProject);
    QVERIFY(b.completed);
    for (const char* name : {"ReadCard", "ShowCount", "Form_Load", "Cleanup", "Tally"}) {
      b.navigator.ShowProcedure(b.Proc(name));
      auto* w = b.First<browse::ProcedureDetailsWindow>();
      QVERIFY(w != nullptr);
      QVERIFY(Label(w, "Verdict")->isVisibleTo(w));
      QCOMPARE(Line(w, "VerdictLabel", "Verdict").toStdString(),
               FirstLine(Console({"why", name, kProject})));
    }
    auto* w = b.First<browse::ProcedureDetailsWindow>();
    b.navigator.ShowProcedure(b.Proc("ReadCard"));
    const query::VerdictReason& reason = query::ReasonOf(b.a, b.Proc("ReadCard"));
    QCOMPARE(reason.chain.size(), std::size_t{3});
    QVERIFY(Label(w, "Verdict")->text().contains(QStringLiteral(">LoadCards</a>")));
    emit Label(w, "Verdict")->linkActivated(QString::number(reason.chain[1]));
    QCOMPARE(w->currentProc(), b.Proc("LoadCards"));
    QCOMPARE(b.navigator.Windows().size(), std::size_t{1});
  }

  // The names of the console's report, one line; none for a procedure without a body.
  void theUnusedLineHasTheReportsNames() {
    testing::BrowsingProject b(kProject);
    QVERIFY(b.completed);
    const std::string report = Console({"report", "unused-locals", kProject});
    const std::pair<const char*, const char*> cases[] = {{"Tally", "Spare\tparameter"},
                                                         {"Form_KeyPress", "Pressed\tlocal"},
                                                         {"Cleanup", "Buffer\tlocal"},
                                                         {"LoadCards", nullptr}};
    for (const auto& [name, reported] : cases) {
      b.navigator.ShowProcedure(b.Proc(name));
      auto* w = b.First<browse::ProcedureDetailsWindow>();
      const QString line = Line(w, "UnusedLabel", "Unused");
      if (reported == nullptr) {
        QCOMPARE(line, QStringLiteral("Unused: None"));
        continue;
      }
      QVERIFY2(report.find(std::string("    ") + reported) != std::string::npos, reported);
      const std::string unused = std::string(reported).substr(0, std::string(reported).find('\t'));
      QCOMPARE(line.toStdString(), "Unused: " + unused);
    }
    b.navigator.ShowProcedure(b.a.Files[2].FirstProc);
    QVERIFY(!Label(b.First<browse::ProcedureDetailsWindow>(), "Unused")
                 ->isVisibleTo(b.First<browse::ProcedureDetailsWindow>()));
  }

  // Before phase 2 there is no verdict to explain; the unused names are known.
  void afterPhaseOneOnly() {
    testing::BrowsingProject b(kProject, RunDepth::PhaseOne);
    b.navigator.ShowProcedure(b.Proc("Tally"));
    auto* w = b.First<browse::ProcedureDetailsWindow>();
    QVERIFY(w != nullptr);
    QVERIFY(!Label(w, "VerdictLabel")->isVisibleTo(w));
    QVERIFY(!Label(w, "Verdict")->isVisibleTo(w));
    QCOMPARE(Line(w, "UnusedLabel", "Unused"), QStringLiteral("Unused: Spare"));
  }

  // The Report menu's entry writes the console's report; with no project, it says why not.
  void theReportMenuEntry() {
    {
      testing::WindowUnderTest w;
      testing::Child<QAction>(&w.window(), QStringLiteral("mReportUnusedLocals"))->trigger();
      QCOMPARE(widgets::ShownMessages().size(), std::size_t{1});
      QCOMPARE(widgets::ShownMessages()[0].text, std::string("Analysis phase 1 not ended yet"));
    }
    testing::WindowUnderTest w;
    w.Start({kProject});
    QCOMPARE(w.window().analysis().AnalysisPhase, 2);
    auto* entry = testing::Child<QAction>(&w.window(), QStringLiteral("mReportUnusedLocals"));
    QCOMPARE(entry->text(), QStringLiteral("Unused &local names"));
    entry->trigger();
    QCOMPARE(w.window().output().ReportBufferText(),
             Console({"report", "unused-locals", kProject}));
  }
};

}  // namespace vexilo::desktop

QTEST_MAIN(vexilo::desktop::VerdictLinesTest)
#include "verdict_lines_test.moc"
