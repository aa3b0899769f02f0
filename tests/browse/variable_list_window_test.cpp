// The variable and constant list on the demo project: the filter pairs, the two orders and the
// count, the choices kept in the settings file, the use filters before phase 2, the references
// through the list selection dialog to the file details, the declaration, the report, and the
// one window the navigator opens.
#include "browse/variable_list_window.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "browse/browsing_windows.h"
#include "browse/file_details_window.h"
#include "browse/navigator.h"
#include "dialogs/display_window.h"
#include "engine/analysis_driver.h"
#include "engine/query/tables.h"
#include "platform/host_files.h"
#include "settings/settings.h"
#include "support/main_window_fixture.h"
#include "support/recording_host.h"
#include "support/report_text.h"
#include "support/widget_test.h"

namespace vexilo::browse {
namespace {

using testing::Child;

QCheckBox* Box(QWidget* window, const QString& name) {
  return Child<QCheckBox>(window, name);
}

// The row of the identifier of that name in the file of that name; -1 when none.
int RowOf(QListWidget* list, const Analysis& a, const char* name, const char* file) {
  for (int row = 0; row < list->count(); ++row) {
    const IdentRecord& ident = a.Idents[list->item(row)->data(Qt::UserRole).toInt()];
    if (ident.Name() == name && query::FileNameOf(a, ident.FileIdx) == file) return row;
  }
  return -1;
}

// A stand-in for another window: it keeps the requests made to its kind while it lives.
class RecordingOpener {
 public:
  RecordingOpener(Navigator& navigator, WindowKind kind) : navigator_(navigator), kind_(kind) {
    navigator.Register(kind, [this](const ShowRequest& request) { shown.push_back(request); });
  }
  ~RecordingOpener() { navigator_.Unregister(kind_); }
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  std::vector<ShowRequest> shown;

 private:
  Navigator& navigator_;
  WindowKind kind_;
};

// The demo project analysed with a host that records its messages, a navigator and the
// settings file in a temporary XDG_CONFIG_HOME, as the program finds it.
class Demo {
 public:
  Demo()
      : files_(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}),
        analysis_(host, files_),
        settings_(MakeSettings()) {
    completed = OpenProject(analysis_, testing::kDemoProject, nullptr) == OpenResult::Completed;
    context_.analysis = &analysis_;
    context_.settings = settings_.get();
    context_.runReport = [this](const ReportJob& job) {
      testing::ReportText text(host, files_);
      job(text);
      reports.push_back(text.text());
    };
  }

  // A window as the navigator's opener makes it, shown.
  VariableListWindow* Open() {
    auto* window = new VariableListWindow(navigator, context_);
    window->ShowVariables();
    return window;
  }

  Analysis& analysis() { return analysis_; }
  const BrowseContext& context() const { return context_; }
  settings::SettingsFile& settings() { return *settings_; }
  // The settings file's text; empty before the first write.
  QByteArray SettingsText() const {
    QFile ini(QString::fromStdString(settings_->path()));
    return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
  }

  testing::RecordingHost host;
  Navigator navigator;
  std::vector<std::string> reports;
  bool completed = false;

 private:
  std::unique_ptr<settings::SettingsFile> MakeSettings() {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    auto made = std::make_unique<settings::SettingsFile>(
        files_, settings::SettingsEnvironment::FromProcess());
    if (saved.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", saved);
    return made;
  }

  QTemporaryDir config_;
  platform::HostFiles files_;
  Analysis analysis_;
  std::unique_ptr<settings::SettingsFile> settings_;
  BrowseContext context_;
};

// The count label shows as many as the list has rows.
void CheckCount(QWidget* window) {
  const int rows = Child<QListWidget>(window, "IdentList")->count();
  QCOMPARE(Child<QLabel>(window, "ListCount")->text(), QStringLiteral("%1 listed").arg(rows));
}

}  // namespace

class VariableListWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensOnceThroughTheNavigator();
  void theMainWindowOpensItAndShowsItsReport();
  void aPairIsNeverLeftEmpty_data();
  void aPairIsNeverLeftEmpty();
  void byNameKeepsEqualNamesTogetherByFileFollowsTheFiles();
  void choicesAreWrittenWhenThePartSaysAndReadBack();
  void beforePhaseTwoTheUseFiltersShowEverything();
  void referencesGoThroughTheSelectionToFileDetails();
  void declarationAndReport();
};

// The opener the program registers makes the one window and shows it for every request.
void VariableListWindowTest::opensOnceThroughTheNavigator() {
  Demo demo;
  RegisterBrowsingWindows(demo.navigator, demo.context());
  QVERIFY(demo.navigator.Has(WindowKind::VariableList));
  QVERIFY(demo.navigator.ShowVariables());
  QVERIFY(demo.navigator.ShowVariables());
  QCOMPARE(demo.navigator.Windows().size(), std::size_t{1});
  auto* window = qobject_cast<VariableListWindow*>(demo.navigator.Windows().front());
  QVERIFY(window != nullptr);
  QVERIFY(window->isVisible());
  QCOMPARE(window->windowTitle(), QStringLiteral("Variables and constants"));
  QCOMPARE(Child<QListWidget>(window, "IdentList")->count(), demo.analysis().NumIdents);
  CheckCount(window);
  // Its Close button closes it, and the next request makes a new one.
  testing::Click(Child<QPushButton>(window, "Cancel"));
  QTRY_VERIFY(demo.navigator.Windows().empty());
  QVERIFY(demo.navigator.ShowVariables());
  QCOMPARE(demo.navigator.Windows().size(), std::size_t{1});
  delete demo.navigator.Windows().front();
}

// The main window's "Vars & consts" button opens it; its report reaches the display window, and
// closing it keeps its choices in the program's settings file.
void VariableListWindowTest::theMainWindowOpensItAndShowsItsReport() {
  testing::WindowUnderTest under;
  under.Start({testing::kDemoProject});
  desktop::MainWindow& main = under.window();
  Child<QPushButton>(&main, "ShowIdentDet")->click();
  QCOMPARE(main.navigator().Windows().size(), std::size_t{1});
  auto* window = qobject_cast<VariableListWindow*>(main.navigator().Windows().front());
  QVERIFY(window != nullptr && window->isVisible());
  QCOMPARE(Child<QListWidget>(window, "IdentList")->count(), main.analysis().NumIdents);

  Child<QPushButton>(window, "Report")->click();
  dialogs::DisplayWindow* display = main.displayWindows().Existing(1);
  QVERIFY(display != nullptr);
  QVERIFY(display->textBox()->toPlainText().contains(QStringLiteral("Variables and constants")));

  // The references lead to the file details window.
  QListWidget* list = Child<QListWidget>(window, "IdentList");
  testing::ClickRow(list, RowOf(list, main.analysis(), "INI_FILE", "GLOBAL.BAS"));
  {
    testing::ModalWatch choose(
        [](QWidget* dialog) { testing::Click(Child<QPushButton>(dialog, "OK")); });
    testing::Click(Child<QPushButton>(window, "ShowCalledBy"));
    QTRY_COMPARE(choose.acted(), 1);
  }
  QCOMPARE(main.navigator().Windows().size(), std::size_t{2});
  auto* file = qobject_cast<FileDetailsWindow*>(main.navigator().Windows().back());
  QVERIFY(file != nullptr);
  QCOMPARE(query::FileNameOf(main.analysis(), file->CurrentFile()), std::string("ADDRBOOK.BAS"));
  file->close();

  testing::Click(Child<QRadioButton>(window, "SortBy1"));
  Child<QPushButton>(window, "Cancel")->click();
  QTRY_VERIFY(main.navigator().Windows().empty());
  QCOMPARE(under.settings().GetChoice(settings::kVariablesSortBy), 1);
}

void VariableListWindowTest::aPairIsNeverLeftEmpty_data() {
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("second");
  QTest::newRow("variables, then constants") << "ShowVariables"
                                             << "ShowConstants";
  QTest::newRow("constants, then variables") << "ShowConstants"
                                             << "ShowVariables";
  QTest::newRow("global, then module-level") << "ShowGlobal"
                                             << "ShowModuleLevel";
  QTest::newRow("module-level, then global") << "ShowModuleLevel"
                                             << "ShowGlobal";
  QTest::newRow("live, then dead") << "ShowLive"
                                   << "ShowDead";
  QTest::newRow("dead, then live") << "ShowDead"
                                   << "ShowLive";
}

// Clearing one box filters the list; clearing the other as well ticks the first again.
void VariableListWindowTest::aPairIsNeverLeftEmpty() {
  QFETCH(QString, first);
  QFETCH(QString, second);
  Demo demo;
  QVERIFY(demo.completed);
  std::unique_ptr<VariableListWindow> window(demo.Open());
  QListWidget* list = Child<QListWidget>(window.get(), "IdentList");
  const int all = list->count();

  testing::Click(Box(window.get(), first));
  QVERIFY(!Box(window.get(), first)->isChecked());
  const int filtered = list->count();
  QVERIFY(filtered > 0 && filtered < all);
  QCOMPARE(static_cast<std::size_t>(filtered),
           report::ListedIdents(demo.analysis(), window->options()).size());
  CheckCount(window.get());

  testing::Click(Box(window.get(), second));
  QVERIFY(!Box(window.get(), second)->isChecked());
  QVERIFY(Box(window.get(), first)->isChecked());
  QVERIFY(list->count() > 0 && list->count() < all);
  QCOMPARE(static_cast<std::size_t>(list->count()),
           report::ListedIdents(demo.analysis(), window->options()).size());
  CheckCount(window.get());
}

void VariableListWindowTest::byNameKeepsEqualNamesTogetherByFileFollowsTheFiles() {
  Demo demo;
  std::unique_ptr<VariableListWindow> window(demo.Open());
  QListWidget* list = Child<QListWidget>(window.get(), "IdentList");
  const int inForm = RowOf(list, demo.analysis(), "Dirty", "CARDFORM.FRM");
  const int inModule = RowOf(list, demo.analysis(), "Dirty", "GLOBAL.BAS");
  QVERIFY(inForm >= 0);
  QCOMPARE(inModule, inForm + 1);
  QCOMPARE(list->item(inForm)->text(), QStringLiteral("Dirty\t\tInteger\tCARDFORM.FRM"));

  testing::Click(Child<QRadioButton>(window.get(), "SortBy1"));
  int32_t lastFile = 0;
  for (int row = 0; row < list->count(); ++row) {
    const int32_t identIdx = list->item(row)->data(Qt::UserRole).toInt();
    QVERIFY(demo.analysis().Idents[identIdx].FileIdx >= lastFile);
    lastFile = demo.analysis().Idents[identIdx].FileIdx;
  }
  // Other files' identifiers now come between the two.
  QVERIFY(RowOf(list, demo.analysis(), "Dirty", "GLOBAL.BAS") >
          RowOf(list, demo.analysis(), "Dirty", "CARDFORM.FRM") + 1);
  CheckCount(window.get());
}

// The order and the kind and scope filters are written when the window closes; the use
// filters at once when clicked. A new window reads them all back.
void VariableListWindowTest::choicesAreWrittenWhenThePartSaysAndReadBack() {
  Demo demo;
  QVERIFY(QString::fromStdString(demo.settings().path()).endsWith("/vexilo/VEXILO.INI"));
  {
    VariableListWindow* window = demo.Open();
    testing::Click(Child<QRadioButton>(window, "SortBy1"));
    testing::Click(Box(window, "ShowVariables"));
    testing::Click(Box(window, "ShowModuleLevel"));
    QVERIFY(demo.SettingsText().isEmpty());
    testing::Click(Box(window, "ShowDead"));
    QCOMPARE(demo.SettingsText(), QByteArray("[Variables]\r\nShowDead=0\r\n"));
    window->close();  // deletes itself
  }
  const QByteArray text = demo.SettingsText();
  for (const char* line : {"SortBy=1\r\n", "ShowVars=0\r\n", "ShowConsts=1\r\n", "ShowGlobal=1\r\n",
                           "ShowModuleLevel=0\r\n", "ShowDead=0\r\n"})
    QVERIFY2(text.contains(line), line);
  QVERIFY(!text.contains("ShowLive"));

  std::unique_ptr<VariableListWindow> again(demo.Open());
  QVERIFY(Child<QRadioButton>(again.get(), "SortBy1")->isChecked());
  QVERIFY(!Box(again.get(), "ShowVariables")->isChecked());
  QVERIFY(!Box(again.get(), "ShowModuleLevel")->isChecked());
  QVERIFY(!Box(again.get(), "ShowDead")->isChecked());
  QVERIFY(Box(again.get(), "ShowLive")->isChecked());
  // Live global constants of the demo, all in GLOBAL.BAS.
  QListWidget* list = Child<QListWidget>(again.get(), "IdentList");
  QVERIFY(list->count() > 0);
  for (const QString& row : testing::Rows(list))
    QVERIFY2(row.contains(QStringLiteral("\tGlobal Const \t")), qPrintable(row));
  QCOMPARE(static_cast<std::size_t>(list->count()),
           report::ListedIdents(demo.analysis(), again->options()).size());
  again.reset();

  // A file that clears both kinds lists the variables.
  QVERIFY(demo.settings().PutFlag(settings::kVariablesShowConsts, false));
  std::unique_ptr<VariableListWindow> third(demo.Open());
  QVERIFY(Box(third.get(), "ShowVariables")->isChecked());
  QVERIFY(!Box(third.get(), "ShowConstants")->isChecked());
  QVERIFY(Child<QListWidget>(third.get(), "IdentList")->count() > 0);
}

// Before phase 2 the use filters are disabled and both ticked, whatever is kept, and nothing
// is written for them; at phase 2 they take the kept values again.
void VariableListWindowTest::beforePhaseTwoTheUseFiltersShowEverything() {
  Demo demo;
  QVERIFY(demo.settings().PutFlag(settings::kVariablesShowLive, false));
  std::unique_ptr<VariableListWindow> window(demo.Open());
  QCheckBox* live = Box(window.get(), "ShowLive");
  QListWidget* list = Child<QListWidget>(window.get(), "IdentList");
  QVERIFY(live->isEnabled() && !live->isChecked());
  const int deadOnly = list->count();

  // A run stopped in phase 1, then one that completes.
  demo.navigator.RunStarted();
  demo.analysis().AnalysisPhase = 1;
  demo.navigator.RunFinished(false);
  for (const char* name : {"ShowLive", "ShowDead"}) {
    QVERIFY(!Box(window.get(), name)->isEnabled());
    QVERIFY(Box(window.get(), name)->isChecked());
  }
  QVERIFY(!Child<QPushButton>(window.get(), "ShowCalledBy")->isEnabled());
  QCOMPARE(list->count(), demo.analysis().NumIdents);
  QVERIFY(demo.SettingsText().contains("ShowLive=0"));
  CheckCount(window.get());

  demo.navigator.RunStarted();
  demo.analysis().AnalysisPhase = 2;
  demo.navigator.RunFinished(true);
  QVERIFY(live->isEnabled() && !live->isChecked());
  QVERIFY(Child<QPushButton>(window.get(), "ShowCalledBy")->isEnabled());
  QCOMPARE(list->count(), deadOnly);
  for (int row = 0; row < list->count(); ++row)
    QVERIFY(!demo.analysis().Idents[list->item(row)->data(Qt::UserRole).toInt()].IsAlive);
}

void VariableListWindowTest::referencesGoThroughTheSelectionToFileDetails() {
  Demo demo;
  RecordingOpener fileDetails(demo.navigator, WindowKind::FileDetails);
  std::unique_ptr<VariableListWindow> window(demo.Open());
  QListWidget* list = Child<QListWidget>(window.get(), "IdentList");
  auto* references = Child<QPushButton>(window.get(), "ShowCalledBy");

  // Nothing selected: the message, and no dialog.
  {
    testing::ModalWatch none;
    testing::Click(references);
    QVERIFY(none.unexpected.isEmpty());
  }
  QCOMPARE(demo.host.messages.size(), std::size_t{1});
  QCOMPARE(demo.host.messages[0].text, std::string("Select a variable or a constant first"));
  QCOMPARE(demo.host.messages[0].icon, MessageIcon::Exclamation);

  // CardCount is used in four files; the sorted lines carry their file indexes.
  testing::ClickRow(list, RowOf(list, demo.analysis(), "CardCount", "GLOBAL.BAS"));
  QStringList lines;
  {
    testing::ModalWatch choose([&](QWidget* dialog) {
      QCOMPARE(dialog->windowTitle(), QStringLiteral("References to CardCount"));
      QCOMPARE(Child<QPushButton>(dialog, "OK")->text(), QStringLiteral("&Show"));
      auto* files = Child<QListWidget>(dialog, "List");
      lines = testing::Rows(files);
      QCOMPARE(files->currentRow(), 0);
      testing::ClickRow(files, 2);
      testing::Click(Child<QPushButton>(dialog, "OK"));
    });
    testing::Click(references);
    QTRY_COMPARE(choose.acted(), 1);
  }
  QCOMPARE(lines.size(), 4);
  QCOMPARE(fileDetails.shown.size(), std::size_t{1});
  QCOMPARE(QString::fromStdString(query::FileNameOf(demo.analysis(), fileDetails.shown[0].fileIdx)),
           lines[2]);

  // Cancel opens nothing; an identifier used nowhere gives an empty list.
  testing::ClickRow(list, RowOf(list, demo.analysis(), "gDebugMode", "GLOBAL.BAS"));
  int emptyRows = -1;
  {
    testing::ModalWatch cancel([&](QWidget* dialog) {
      emptyRows = Child<QListWidget>(dialog, "List")->count();
      testing::Click(Child<QPushButton>(dialog, "Cancel"));
    });
    testing::Click(references);
    QTRY_COMPARE(cancel.acted(), 1);
  }
  QCOMPARE(emptyRows, 0);
  QCOMPARE(fileDetails.shown.size(), std::size_t{1});
}

void VariableListWindowTest::declarationAndReport() {
  Demo demo;
  std::unique_ptr<VariableListWindow> window(demo.Open());
  auto* declaration = Child<QPushButton>(window.get(), "ShowDecl");
  QVERIFY(!declaration->isEnabled());
  QListWidget* list = Child<QListWidget>(window.get(), "IdentList");
  {
    RecordingOpener hypertext(demo.navigator, WindowKind::Hypertext);
    QVERIFY(declaration->isEnabled());
    const int row = RowOf(list, demo.analysis(), "LayoutGrid", "ADDRBOOK.BAS");
    testing::DoubleClickRow(list, row);
    QCOMPARE(hypertext.shown.size(), std::size_t{1});
    const int32_t fileIdx = query::FileNamed(demo.analysis(), "ADDRBOOK.BAS");
    QCOMPARE(hypertext.shown[0].fileIdx, fileIdx);
    QCOMPARE(hypertext.shown[0].procIdx, demo.analysis().Files[fileIdx].FirstProc);
    QCOMPARE(hypertext.shown[0].marked, std::string("LayoutGrid"));
  }
  QVERIFY(!declaration->isEnabled());

  testing::Click(Box(window.get(), "ShowVariables"));
  testing::Click(Child<QPushButton>(window.get(), "Report"));
  QCOMPARE(demo.reports.size(), std::size_t{1});
  const std::string& report = demo.reports[0];
  QVERIFY(report.find("PROJECT: DEMO.MAK\tConstants\r\n") != std::string::npos);
  const std::string count = Child<QLabel>(window.get(), "ListCount")->text().toStdString();
  QVERIFY(report.find("\r\n\r\n" + count + "\r\n") != std::string::npos);
}

}  // namespace vexilo::browse

QTEST_MAIN(vexilo::browse::VariableListWindowTest)
#include "variable_list_window_test.moc"
