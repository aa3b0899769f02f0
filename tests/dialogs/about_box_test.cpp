// The About box: its texts, colours, controls at their design places, and OK closing it.
#include "dialogs/about_box.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "support/widget_test.h"
#include "widgets/design_units.h"
#include "widgets/help_key.h"

namespace vexilo::dialogs {

// Builds the About box with and without an owner and checks it from outside, finding its controls
// by object name. Expected positions are converted from twips by the same helper functions, with
// the box itself as reference, so they follow its font instead of fixed pixel counts. One test
// reads the box without showing it; the other shows it over an owner and clicks OK.
class AboutBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheBannerAndPicture();
  void okCloses();
};

void AboutBoxTest::showsTheBannerAndPicture() {
  AboutBox box;
  QCOMPARE(box.windowTitle(), QStringLiteral("Vexilo"));
  // The design size in twips, grown with the font beyond the design's.
  QCOMPARE(box.size(), widgets::TwipsSize(&box, 5850, 5025));
  // At 96 dpi a pixel is 15 twips, so 5850 x 5025 twips are 390 x 335 pixels: the box may grow
  // with the font but must not shrink below that.
  QVERIFY(box.width() >= 390 && box.height() >= 335);
  QCOMPARE(box.palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
  QCOMPARE(widgets::HelpContextFor(&box), widgets::HelpContextOf(widgets::HelpTopic::About));
  const Qt::WindowFlags flags = box.windowFlags();
  // The three hints are joined in one mask, so a single title bar button left on fails the check.
  QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                     Qt::WindowMaximizeButtonHint)));

  auto* banner = testing::Child<QLabel>(&box, "ProgName");
  QCOMPARE(banner->text(), QStringLiteral("Vexilo 2.1.05"));
  QVERIFY(banner->alignment() & Qt::AlignHCenter);
  QCOMPARE(banner->font().family(), QStringLiteral("Arial"));
  QCOMPARE(banner->font().pointSize(), 24);
  QCOMPARE(banner->palette().color(QPalette::Window), QColor(0x80, 0xFF, 0xFF));
  QCOMPARE(banner->geometry(), widgets::TwipsRect(&box, 0, 180, 5790, 600));

  auto* picture = testing::Child<QLabel>(&box, "ProgramPicture");
  QCOMPARE(picture->pixmap().size(), QSize(160, 100));
  QCOMPARE(picture->geometry(), widgets::TwipsRect(&box, 1680, 900, 2430, 1530));

  auto* ok = testing::Child<QPushButton>(&box, "OK");
  QCOMPARE(ok->text(), QStringLiteral("OK"));
  QCOMPARE(ok->geometry(), widgets::TwipsRect(&box, 2205, 4500, 1380, 330));
  QVERIFY(box.rect().contains(ok->geometry()));
}

void AboutBoxTest::okCloses() {
  QWidget owner;
  // A fixed place and size for the owner gives the centring check below a known reference.
  owner.setGeometry(100, 100, 800, 600);
  owner.show();
  AboutBox box(&owner);
  box.show();
  QVERIFY(box.isVisible());
  // Centred over its owner.
  QVERIFY((box.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() <= 2);
  QTest::mouseClick(testing::Child<QPushButton>(&box, "OK"), Qt::LeftButton);
  QVERIFY(!box.isVisible());
  // The box is opened with show(), not exec(), so the outcome is read from result() after the
  // click.
  QCOMPARE(box.result(), int(QDialog::Accepted));
}

}  // namespace vexilo::dialogs

QTEST_MAIN(vexilo::dialogs::AboutBoxTest)
#include "about_box_test.moc"
