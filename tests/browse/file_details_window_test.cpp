// The file details window on real tables: what it shows of forms, MDI forms, modules and
// libraries, the figures read from disk and in any locale, the lists before phase 2, and
// browsing on from every list through the navigator.
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <clocale>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "browse/browse_context.h"
#include "browse/browsing_windows.h"
#include "browse/file_details_window.h"
#include "browse/navigator.h"
#include "engine/analysis_driver.h"
#include "engine/project_file.h"
#include "engine/query/tables.h"
#include "support/report_text.h"
#include "support/temp_project.h"
#include "support/widget_test.h"
#include "widgets/message_box.h"

namespace vexilo::browse {
namespace {

using testing::Child;
using testing::Rows;

constexpr const char* kFixture = VEXILO_FIXTURES_DIR "/browse_files/FILES.MAK";

// A project analysed with a silent host and no Wine prefix or search path, the navigator
// with the program's file details opener, and recording openers for the windows it goes on
// to.
class Browsing {
 public:
  explicit Browsing(const std::string& project, RunDepth depth = RunDepth::Complete)
      : files_(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}),
        analysis_(host_, files_) {
    analysis_.ProjectPath = project;
    if (ReadMakFile(analysis_, project))
      completed_ = Analyze(analysis_, nullptr, depth) == OpenResult::Completed;
    context_.analysis = &analysis_;
    context_.runReport = [this](const ReportJob& job) { reports.push_back(job); };
    context_.mainWindow = &mainWindow;
    RegisterBrowsingWindows(navigator, context_);
    for (const WindowKind kind : {WindowKind::ProcedureDetails, WindowKind::Hypertext})
      navigator.Register(kind, [this, kind](const ShowRequest& r) { shown.push_back({kind, r}); });
    widgets::ClearMessageRecord();
    widgets::SetAutoAnswerMessages(true);
  }
  ~Browsing() { widgets::SetAutoAnswerMessages(false); }

  bool completed() const { return completed_; }
  Analysis& analysis() { return analysis_; }
  int32_t File(const char* name) const { return query::FileNamed(analysis_, name); }

  // The window, shown for file `name`.
  FileDetailsWindow* Show(const char* name) {
    const int32_t fileIdx = File(name);
    if (fileIdx == 0) qFatal("no file %s", name);
    navigator.ShowFile(fileIdx);
    return Window();
  }
  FileDetailsWindow* Window() const {
    for (BrowseWindow* window : navigator.Windows())
      if (auto* details = qobject_cast<FileDetailsWindow*>(window)) return details;
    return nullptr;
  }

  struct Shown {
    WindowKind kind;
    ShowRequest request;
  };
  Navigator navigator;
  QWidget mainWindow;
  std::vector<Shown> shown;
  std::vector<ReportJob> reports;

 private:
  SilentHost host_;
  platform::HostFiles files_;
  Analysis analysis_;
  BrowseContext context_;
  bool completed_ = false;
};

QString Text(const QWidget* window, const char* name) {
  return Child<QLabel>(window, name)->text();
}

QListWidget* List(const QWidget* window, const char* name) {
  return Child<QListWidget>(window, name);
}

QImage Picture(const QWidget* window, const char* name) {
  return Child<QLabel>(window, name)->pixmap().toImage();
}

}  // namespace

class FileDetailsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // A form: its name, version, size and code lines, its procedures and variables, one row
  // for the control array of three, nested controls indented, and the icon of its FRX file.
  void aFormShowsItsControlsAndItsOwnIcon() {
    Browsing b(kFixture);
    QVERIFY(b.completed());
    FileDetailsWindow* w = b.Show("PANEL.FRM");
    QVERIFY(w != nullptr);
    QCOMPARE(w->windowTitle(), QStringLiteral("Form: frmPanel"));
    QCOMPARE(Text(w, "FileNameLabel"), QStringLiteral("Form:"));
    QVERIFY(Text(w, "Filename").endsWith(QStringLiteral("/browse_files/PANEL.FRM")));
    QCOMPARE(Text(w, "FormName"), QStringLiteral("frmPanel"));
    QVERIFY(Child<QLabel>(w, "FormName")->isVisibleTo(w));
    QCOMPARE(Text(w, "Version"), QStringLiteral("2.0"));
    QCOMPARE(Text(w, "Size"), QStringLiteral("1 kB"));
    QCOMPARE(Text(w, "CodeLines"),
             QString::number(b.analysis().Files[b.File("PANEL.FRM")].CodeLines));
    QCOMPARE(Rows(List(w, "CtrlList")),
             (QStringList{"cmdPick(3)\tCommandButton\t1", "Command\tCommandButton\t1",
                          "Command1\tCommandButton\t2", "fraOuter\tFrame\t0",
                          "    fraInner\tFrame\t0", "      chkDeep\tCheckBox\t0"}));
    QCOMPARE(Rows(List(w, "IdentList")), QStringList{"Picked\t\tInteger"});
    QCOMPARE(List(w, "ProcList")->count(), 5);
    QCOMPARE(Rows(List(w, "CallsList")), QStringList{"HELPER.BAS"});
    QVERIFY(List(w, "CallsList")->isEnabled());
    QCOMPARE(Rows(List(w, "CalledByList")), QStringList{});
    const QImage icon = Picture(w, "FileIcon");
    QVERIFY(!icon.isNull());
    QVERIFY(icon != Picture(w, "Icon_Form"));
    QVERIFY(widgets::ShownMessages().empty());
  }

  void kindsOfFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("codeLines");  // empty: the file's count
    QTest::newRow("MDI form") << "PARENT.FRM"
                              << "MDI Form:"
                              << "Form: frmParent"
                              << "Icon_MDIParent"
                              << "";
    QTest::newRow("MDI child") << "CHILD.FRM"
                               << "MDI Child:"
                               << "Form: frmChild"
                               << "Icon_MDIChild"
                               << "";
    QTest::newRow("module") << "HELPER.BAS"
                            << "Module:"
                            << "Module: HELPER.BAS"
                            << "Icon_Module"
                            << "";
    QTest::newRow("library") << "USER"
                             << "Library:"
                             << "Library: USER"
                             << "Icon_Module"
                             << "(not a Basic file)";
  }

  // The kind line and caption, the picture, and which lists can be used.
  void kindsOfFile() {
    QFETCH(QString, file);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QString, icon);
    QFETCH(QString, codeLines);
    Browsing b(kFixture);
    // Another file first: every value below is replaced, none kept from it.
    b.Show("PANEL.FRM");
    FileDetailsWindow* w = b.Show(file.toLatin1().constData());
    QCOMPARE(b.navigator.Windows().size(), std::size_t{1});
    const FileRecord& record = b.analysis().Files[w->CurrentFile()];
    QCOMPARE(Text(w, "FileNameLabel"), label);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(Child<QLabel>(w, "FormName")->isVisibleTo(w), record.IsForm);
    QCOMPARE(Child<QLabel>(w, "FormNameLabel")->isVisibleTo(w), record.IsForm);
    QCOMPARE(Picture(w, "FileIcon"), Picture(w, icon.toLatin1().constData()));
    QCOMPARE(Text(w, "CodeLines"),
             codeLines.isEmpty() ? QString::number(record.CodeLines) : codeLines);
    QCOMPARE(List(w, "CtrlList")->isEnabled(), record.IsForm);
    QCOMPARE(List(w, "IdentList")->isEnabled(), record.IsBasic);
    QCOMPARE(List(w, "CtrlList")->count(), 0);
    if (record.IsLibrary) {
      QCOMPARE(Rows(List(w, "CallsList")), QStringList{"Can't analyze DLL"});
      QVERIFY(!List(w, "CallsList")->isEnabled());
      QCOMPARE(Rows(List(w, "CalledByList")), QStringList{"HELPER.BAS"});
      QCOMPARE(Rows(List(w, "ProcList")), QStringList{"GetTickCount\tFunction\tN/A\tN/A\t"});
    }
  }

  // The version keeps its point where the locale writes a decimal comma.
  void theVersionHasAPointInEveryLocale() {
    Browsing b(kFixture);
    // Both locales come back however the test ends.
    struct Restore {
      QLocale qt;
      std::string c = std::setlocale(LC_ALL, nullptr);
      ~Restore() {
        std::setlocale(LC_ALL, c.c_str());
        QLocale::setDefault(qt);
      }
    } restore;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const bool commaLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr ||
                             std::setlocale(LC_ALL, "de_DE") != nullptr;
    if (!commaLocale) qInfo("no German C locale here: only Qt's default locale is changed");
    FileDetailsWindow* w = b.Show("PANEL.FRM");
    FileRecord& panel = b.analysis().Files[w->CurrentFile()];
    const std::pair<float, QString> versions[] = {{2.0f, "2.0"}, {1.25f, "1.25"}, {0.0f, "N/A"}};
    for (const auto& [version, text] : versions) {
      panel.Version = version;
      Child<QMenu>(w, "mView")->findChild<QAction*>("mViewRefresh")->trigger();
      QCOMPARE(Text(w, "Version"), text);
    }
  }

  // The size is the file's length now: 1 536 bytes are 2 kB, a shortened file is read again
  // at a refresh, and a removed one shows no size but everything else.
  void theSizeIsReadFromTheDisk() {
    testing::TempProject project;
    std::string source = "Sub Main ()\r\nEnd Sub\r\n";
    source += "'" + std::string(1536 - source.size() - 3, 'x') + "\r\n";
    QCOMPARE(source.size(), std::size_t{1536});
    project.WriteBytes("SIZE.BAS", source);
    const std::string mak = project.Write("SIZE.MAK", "SIZE.BAS\n");
    Browsing b(mak);
    QVERIFY(b.completed());
    FileDetailsWindow* w = b.Show("SIZE.BAS");
    QCOMPARE(Text(w, "Size"), QStringLiteral("2 kB"));
    project.WriteBytes("SIZE.BAS", std::string(100, ' '));
    Child<QMenu>(w, "mView")->findChild<QAction*>("mViewRefresh")->trigger();
    QCOMPARE(Text(w, "Size"), QStringLiteral("0 kB"));
    std::filesystem::remove(project.Path("SIZE.BAS"));
    Child<QMenu>(w, "mView")->findChild<QAction*>("mViewRefresh")->trigger();
    QCOMPARE(Text(w, "Size"), QString());
    QCOMPARE(w->windowTitle(), QStringLiteral("Module: SIZE.BAS"));
    QCOMPARE(Text(w, "CodeLines"), QStringLiteral("3"));
    QCOMPARE(List(w, "ProcList")->count(), 2);
  }

  // Before phase 2 the call lists are not analysed yet and the figures wait.
  void beforePhaseTwoTheWindowWaits() {
    Browsing b(kFixture, RunDepth::PhaseOne);
    QVERIFY(b.completed());
    FileDetailsWindow* w = b.Show("HELPER.BAS");
    for (const char* list : {"CallsList", "CalledByList"}) {
      QCOMPARE(Rows(List(w, list)), QStringList{"Not analyzed yet"});
      QVERIFY(!List(w, list)->isEnabled());
    }
    QCOMPARE(List(w, "ProcList")->item(2)->text(),
             QStringLiteral("Unused\tPrivate Sub\t     2\tWait\tWait"));
  }

  // A control's events open the hypertext view at its first event procedure, its own and
  // not those of a control whose name it begins; a control without any says so.
  void controlEventsOpenTheHypertext() {
    Browsing b(kFixture);
    FileDetailsWindow* w = b.Show("PANEL.FRM");
    QListWidget* controls = List(w, "CtrlList");
    const auto chosen = [&](int row) {
      b.shown.clear();
      testing::DoubleClickRow(controls, row);
      if (b.shown.size() != 1 || b.shown[0].kind != WindowKind::Hypertext ||
          b.shown[0].request.fileIdx != w->CurrentFile())
        return std::string();
      return b.analysis().Procs[b.shown[0].request.procIdx].Name;
    };
    QCOMPARE(chosen(1), std::string("Command_Click"));
    QCOMPARE(chosen(2), std::string("Command1_GotFocus"));
    QCOMPARE(chosen(0), std::string("cmdPick_Click"));
    QVERIFY(widgets::ShownMessages().empty());
    QCOMPARE(chosen(5), std::string());
    QCOMPARE(widgets::ShownMessages().size(), std::size_t{1});
    const Message& message = widgets::ShownMessages()[0];
    QCOMPARE(message.text, std::string("chkDeep doesn't have any events"));
    QCOMPARE(message.title, std::string("Cannot show events"));
    QCOMPARE(message.icon, MessageIcon::Exclamation);
  }

  // From a file to a file it needs and back, in the one window, and on to a procedure; an
  // index of 0 opens nothing.
  void browsingGoesOnFromTheLists() {
    Browsing b(kFixture);
    b.navigator.ShowFile(0);
    QVERIFY(b.Window() == nullptr);
    FileDetailsWindow* w = b.Show("PANEL.FRM");
    testing::DoubleClickRow(List(w, "CallsList"), 0);
    QCOMPARE(b.Window(), w);
    QCOMPARE(w->CurrentFile(), b.File("HELPER.BAS"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Module: HELPER.BAS"));
    QVERIFY(testing::Activate(w));
    testing::ClickRow(List(w, "CalledByList"), 0);
    QTest::keyClick(List(w, "CalledByList"), Qt::Key_Return);
    QCOMPARE(w->CurrentFile(), b.File("PANEL.FRM"));
    QCOMPARE(b.navigator.Windows().size(), std::size_t{1});

    QListWidget* procs = List(w, "ProcList");
    testing::DoubleClickRow(procs, 3);
    testing::Click(Child<QPushButton>(w, "ProcDetails"));
    QCOMPARE(b.shown.size(), std::size_t{2});
    for (const Browsing::Shown& shown : b.shown) {
      QCOMPARE(shown.kind, WindowKind::ProcedureDetails);
      QCOMPARE(b.analysis().Procs[shown.request.procIdx].Name, std::string("Command_Click"));
    }
  }

  // Hypertext: only with a hypertext window and a Basic file saved as text; the selected
  // procedure, else the first; a file without procedures beeps.
  void theHypertextCommands() {
    Browsing b(kFixture);
    FileDetailsWindow* w = b.Show("PANEL.FRM");
    auto* button = Child<QPushButton>(w, "HyperTextButton");
    QMenu* view = Child<QMenu>(w, "mView");
    QAction* entry = view->findChild<QAction*>("mViewHypertext");
    QVERIFY(button->isEnabled());
    b.navigator.Unregister(WindowKind::Hypertext);
    emit view->aboutToShow();
    QVERIFY(!button->isEnabled());
    QVERIFY(!entry->isEnabled());
    b.navigator.Register(WindowKind::Hypertext, [&b](const ShowRequest& r) {
      b.shown.push_back({WindowKind::Hypertext, r});
    });
    QVERIFY(button->isEnabled());

    testing::Click(button);
    testing::ClickRow(List(w, "ProcList"), 2);
    entry->trigger();
    QCOMPARE(b.shown.size(), std::size_t{2});
    QCOMPARE(b.shown[0].request.procIdx, b.analysis().Files[w->CurrentFile()].FirstProc);
    QCOMPARE(b.analysis().Procs[b.shown[1].request.procIdx].Name, std::string("Command1_Click"));

    b.Show("CHILD.FRM");
    QCOMPARE(List(w, "ProcList")->count(), 0);
    const int beeps = widgets::BeepCount();
    testing::Click(button);
    QCOMPARE(widgets::BeepCount(), beeps + 1);
    QCOMPARE(b.shown.size(), std::size_t{2});
    b.Show("USER");
    QVERIFY(!button->isEnabled());
  }

  // Report writes the file's report; Close gives the main window the focus back.
  void reportAndClose() {
    Browsing b(kFixture);
    b.mainWindow.show();
    FileDetailsWindow* w = b.Show("HELPER.BAS");
    testing::Click(Child<QPushButton>(w, "Report"));
    QCOMPARE(b.reports.size(), std::size_t{1});
    SilentHost host;
    const platform::HostFiles files(platform::HostEnvironment{"/nonexistent-wine-prefix", ""});
    testing::ReportText text(host, files);
    QVERIFY(b.reports[0](text).ok);
    QVERIFY(text.text().find("Helpers of the panel") != std::string::npos);

    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QPointer<FileDetailsWindow> guard(w);
    testing::Click(Child<QPushButton>(w, "Cancel"));
    QTRY_VERIFY(guard.isNull());
    QTRY_COMPARE(QApplication::activeWindow(), &b.mainWindow);
  }

  // The demo's About box, with the icon of its resource file.
  void theDemoAboutBox() {
    Browsing b(testing::kDemoProject);
    QVERIFY(b.completed());
    FileDetailsWindow* w = b.Show("ABOUT.FRM");
    QCOMPARE(w->windowTitle(), QStringLiteral("Form: frmAbout"));
    QVERIFY(Picture(w, "FileIcon") != Picture(w, "Icon_Form"));
    QVERIFY(!Picture(w, "FileIcon").isNull());
  }
};

}  // namespace vexilo::browse

QTEST_MAIN(vexilo::browse::FileDetailsWindowTest)
#include "file_details_window_test.moc"
