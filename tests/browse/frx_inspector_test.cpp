// The FRX inspector opened through the navigator on a project the test writes: its caption,
// lines and tab stops, the first entry selected, bitmaps, icons and metafiles drawn from
// memory, an item that is no picture, a file that stops being items, and one that is missing.
#include "dialogs/frx_inspector.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "browse/browse_context.h"
#include "browse/browsing_windows.h"
#include "browse/navigator.h"
#include "desktop/main_window.h"
#include "engine/analysis_driver.h"
#include "engine/project_file.h"
#include "engine/query/tables.h"
#include "platform/process.h"
#include "support/frx_samples.h"
#include "support/main_window_fixture.h"
#include "support/recording_host.h"
#include "support/widget_test.h"
#include "tools/metafile_svg.h"
#include "widgets/message_box.h"
#include "widgets/tab_stop_delegate.h"

namespace vexilo::dialogs {
namespace {

using testing::Child;

// Looks along PATH for the program that turns a metafile into SVG. An unset PATH is passed as an
// empty string because getenv then returns null, which must not reach a string parameter.
bool HaveConverter() {
  const char* path = std::getenv("PATH");
  return !platform::FindProgramOnPath(tools::kMetafileConverter, path != nullptr ? path : "")
              .empty();
}

// The pictures project analysed to phase 1 and the navigator with the program's openers.
class Inspecting {
 public:
  // The project has to be on disk before ReadMakFile, and the context filled before the openers
  // are registered. The message record is cleared last, so a test counts only messages shown after
  // the analysis.
  explicit Inspecting(const testing::PicturesFrx& frx)
      : files_(platform::HostEnvironment{"/nonexistent-wine-prefix", ""}),
        analysis_(host_, files_) {
    analysis_.ProjectPath = testing::WritePicturesProject(dir, frx);
    if (ReadMakFile(analysis_, analysis_.ProjectPath))
      Analyze(analysis_, nullptr, RunDepth::PhaseOne);
    context_.analysis = &analysis_;
    context_.mainWindow = &mainWindow;
    browse::RegisterBrowsingWindows(navigator, context_);
    widgets::ClearMessageRecord();
    widgets::SetAutoAnswerMessages(true);
  }
  // The automatic answer is a setting outside this object, so it is taken back here even when a
  // failed check leaves the test early.
  ~Inspecting() { widgets::SetAutoAnswerMessages(false); }

  // An empty path stands for the one the analysis recorded for PICS.FRX. The result is found as a
  // child of the main window: null if no inspector exists, and possibly one that is hidden, so
  // callers check visibility themselves.
  FrxInspector* Inspect(const std::string& path) {
    const int32_t fileIdx = query::FileNamed(analysis_, "PICS.FRX");
    navigator.InspectFrx(fileIdx, path.empty() ? analysis_.Files[fileIdx].Path : path);
    return mainWindow.findChild<FrxInspector*>();
  }

  // Declared first, so it is destroyed last, after the analysis that refers to files in it.
  testing::TempProject dir;
  QWidget mainWindow;
  browse::Navigator navigator;

 private:
  // The host and the files come before the analysis because its constructor takes both, and
  // members are initialised in the order of declaration.
  testing::RecordingHost host_;
  platform::HostFiles files_;
  Analysis analysis_;
  browse::BrowseContext context_;
};

// The tabs between the columns stay in the text, so a comparison also covers how a line is split.
QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int row = 0; row < list->count(); ++row) lines << list->item(row)->text();
  return lines;
}

// Tells whether the label holds a picture, not whether it is visible on screen. A label showing
// text instead has a null pixmap.
bool Shown(const QLabel* picture) {
  return !picture->pixmap().isNull();
}

class FrxInspectorTest : public QObject {
  Q_OBJECT

 private slots:
  void listsTheItemsAndShowsTheFirst();
  void showsEachPictureKind();
  void keepsThePictureForOtherItems();
  void aMissingFileSaysSo();
  void enterOnTheMainWindowsLineOpensIt();
};

void FrxInspectorTest::listsTheItemsAndShowsTheFirst() {
  Inspecting inspecting(testing::MakePicturesFrx());
  FrxInspector* window = inspecting.Inspect({});
  QVERIFY(window != nullptr);
  QVERIFY(window->isVisible());
  QCOMPARE(window->objectName(), QStringLiteral("FRXForm"));
  QCOMPARE(window->windowTitle(), QStringLiteral("PICS.FRX"));
  auto* list = Child<QListWidget>(window, "PictureList");
  // The icon and metafile sizes follow the samples, while the bitmap's 1254 below is fixed and
  // must change with its sample.
  const QString icon = QString::number(testing::SampleIcon().size());
  const QString wmf = QString::number(testing::SampleMetafile().size());
  QCOMPARE(Lines(list), QStringList({"1. frmPics.Icon\t(Icon) \t" + icon + " bytes",
                                     "2. picPhoto.Picture\t(Bitmap) \t1254 bytes",
                                     "3. imgChart.Picture\t(Metafile) \t" + wmf + " bytes"}));
  // The cast gives null for any other delegate, so this is checked before the stops are read.
  auto* delegate = qobject_cast<widgets::TabStopDelegate*>(list->itemDelegate());
  QVERIFY(delegate != nullptr);
  QCOMPARE(delegate->tabStops(), QList<int>({110, 150}));
  QCOMPARE(list->currentRow(), 0);
  // The icon at its own size, not fitted to a label not yet laid out.
  QCOMPARE(Child<QLabel>(window, "Pict")->pixmap().size(), QSize(16, 16));
  QCOMPARE(Child<QPushButton>(window, "Cancel")->text(), QStringLiteral("&Close"));

  // Close only hides the window: the next Inspect must return the same pointer, and the test goes
  // on using it.
  testing::Click(Child<QPushButton>(window, "Cancel"));
  QVERIFY(!window->isVisible());

  // Opened again, it closes with the browsing windows when another project comes.
  QCOMPARE(inspecting.Inspect({}), window);
  QVERIFY(window->isVisible());
  inspecting.navigator.CloseWindows();
  QVERIFY(!window->isVisible());
}

void FrxInspectorTest::showsEachPictureKind() {
  Inspecting inspecting(testing::MakePicturesFrx());
  FrxInspector* window = inspecting.Inspect({});
  auto* list = Child<QListWidget>(window, "PictureList");
  auto* picture = Child<QLabel>(window, "Pict");

  // Changing the current row is enough to draw the entry, without a click, and the picture is
  // expected as soon as the call returns.
  list->setCurrentRow(1);
  QVERIFY(Shown(picture));
  QCOMPARE(picture->pixmap().size(), QSize(20, 20));  // small pictures keep their size

  list->setCurrentRow(2);
  if (!HaveConverter()) {
    // Without the converter the picture says why instead of staying empty.
    QVERIFY(picture->text().startsWith("Cannot draw the metafile: "));
    // On a machine without the converter the test ends here and passes, with only the message
    // checked.
    return;
  }
  QVERIFY(Shown(picture));
  // The red rectangle fills the middle of the drawing.
  const QImage drawn = picture->pixmap().toImage();
  QCOMPARE(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::red));
}

void FrxInspectorTest::keepsThePictureForOtherItems() {
  testing::PicturesFrx frx = testing::MakePicturesFrx();
  // Adds a 16-byte item that no form property names, then four bytes that do not make up an item.
  // With the three pictures that gives five lines: the item has empty name and kind columns, and
  // the rest is reported by its offset.
  frx.bytes += testing::FrxItemBytes("layout of a grid") + std::string("\xFF\xFF\xFF\x0F", 4);
  Inspecting inspecting(frx);
  FrxInspector* window = inspecting.Inspect({});
  auto* list = Child<QListWidget>(window, "PictureList");
  auto* picture = Child<QLabel>(window, "Pict");
  QCOMPARE(list->count(), 5);
  QCOMPARE(list->item(3)->text(), QStringLiteral("4. \t\t16 bytes"));
  QVERIFY(list->item(4)->text().startsWith("From offset "));
  // The key changes whenever the pixmap is replaced, even by one with equal pixels, so equal keys
  // prove that the first entry's icon was left alone.
  const qint64 before = picture->pixmap().cacheKey();
  list->setCurrentRow(3);
  QCOMPARE(picture->pixmap().cacheKey(), before);
  list->setCurrentRow(4);
  QCOMPARE(picture->pixmap().cacheKey(), before);
}

void FrxInspectorTest::aMissingFileSaysSo() {
  Inspecting inspecting(testing::MakePicturesFrx());
  const std::string missing = inspecting.dir.Path("GONE.FRX");
  // The index still belongs to PICS.FRX, which exists, so the failure shows that the path given is
  // the one read.
  FrxInspector* window = inspecting.Inspect(missing);
  // Both outcomes are accepted: no inspector created at all, or one that stays hidden.
  QVERIFY(window == nullptr || !window->isVisible());
  QCOMPARE(widgets::ShownMessages().size(), std::size_t{1});
  const Message& message = widgets::ShownMessages().front();
  QCOMPARE(message.text, "Cannot read file '" + missing + "'");
  QCOMPARE(message.title, std::string("No such file or directory"));
  QCOMPARE(message.icon, MessageIcon::Exclamation);
}

// The demo's ABOUT.FRX line in the main window: Enter opens the inspector on it.
void FrxInspectorTest::enterOnTheMainWindowsLineOpensIt() {
  testing::WindowUnderTest demo;
  demo.Start({VEXILO_EXAMPLES_DIR "/demo/DEMO.MAK"});
  desktop::MainWindow& w = demo.window();
  auto* files = Child<QListWidget>(&w, "FileList");
  // Stays at -1 when no line matches, which the check after the loop catches before the row is
  // used.
  int row = -1;
  for (int k = 0; k < files->count(); ++k)
    if (files->item(k)->text().contains(QStringLiteral("ABOUT.FRX"))) row = k;
  QVERIFY(row >= 0);
  files->setCurrentRow(row);
  QTest::keyClick(files, Qt::Key_Return);
  auto* window = w.findChild<FrxInspector*>();
  QVERIFY(window != nullptr);
  QVERIFY(window->isVisible());
  QCOMPARE(window->windowTitle(), QStringLiteral("ABOUT.FRX"));
  QCOMPARE(Lines(Child<QListWidget>(window, "PictureList")),
           QStringList({"1. frmAbout.Icon\t(Icon) \t766 bytes",
                        "2. picLogo.Picture\t(Bitmap) \t1270 bytes"}));
  QVERIFY(widgets::ShownMessages().empty());
}

}  // namespace
}  // namespace vexilo::dialogs

// Supplies main with the application object that widgets need and runs each private slot as a
// test. The moc file is included below because the Q_OBJECT class is defined in this source and
// not in a header.
QTEST_MAIN(vexilo::dialogs::FrxInspectorTest)
#include "frx_inspector_test.moc"
