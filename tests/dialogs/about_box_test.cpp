// The About box: its texts, colours, controls at their design places, and OK closing it.
#include "dialogs/about_box.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace vexilo::dialogs {

class AboutBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheBannerAndPicture();
  void okCloses();
};

void AboutBoxTest::showsTheBannerAndPicture() {
  AboutBox box;
  QCOMPARE(box.windowTitle(), QStringLiteral("Vexilo"));
  QCOMPARE(box.size(), QSize(390, 335));
  QCOMPARE(box.palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
  QCOMPARE(box.property("helpContext").toInt(), 100);
  const Qt::WindowFlags flags = box.windowFlags();
  QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                     Qt::WindowMaximizeButtonHint)));

  auto* banner = box.findChild<QLabel*>(QStringLiteral("ProgName"));
  QVERIFY(banner != nullptr);
  QCOMPARE(banner->text(), QStringLiteral("Vexilo 2.1.05"));
  QVERIFY(banner->alignment() & Qt::AlignHCenter);
  QCOMPARE(banner->font().family(), QStringLiteral("Arial"));
  QCOMPARE(banner->font().pointSize(), 24);
  QCOMPARE(banner->palette().color(QPalette::Window), QColor(0x80, 0xFF, 0xFF));
  QCOMPARE(banner->geometry(), QRect(0, 12, 386, 40));

  auto* picture = box.findChild<QLabel*>(QStringLiteral("Image2"));
  QVERIFY(picture != nullptr);
  QCOMPARE(picture->pixmap().size(), QSize(160, 100));
  QCOMPARE(picture->geometry(), QRect(112, 60, 162, 102));

  auto* ok = box.findChild<QPushButton*>(QStringLiteral("OK"));
  QVERIFY(ok != nullptr);
  QCOMPARE(ok->text(), QStringLiteral("OK"));
  QCOMPARE(ok->geometry(), QRect(147, 300, 92, 22));
  QVERIFY(box.rect().contains(ok->geometry()));
}

void AboutBoxTest::okCloses() {
  QWidget owner;
  owner.setGeometry(100, 100, 800, 600);
  owner.show();
  AboutBox box(&owner);
  box.show();
  QVERIFY(box.isVisible());
  // Centred over its owner.
  QVERIFY((box.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() <= 2);
  QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
  QVERIFY(!box.isVisible());
  QCOMPARE(box.result(), int(QDialog::Accepted));
}

}  // namespace vexilo::dialogs

QTEST_MAIN(vexilo::dialogs::AboutBoxTest)
#include "about_box_test.moc"
