// Design units on screen: twips to pixels at the design's font and grown with a larger one,
// the average character width and dialog units.
#include "widgets/design_units.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>

namespace vexilo::widgets {

// Checks the conversion of design measures to pixels. Qt Test finds the private slots by name and
// runs twipsToPixels once for each row its _data slot adds. The other two slots set up fonts of
// their own; where a result depends on the real font, the expected value comes from that font's
// metrics, so it holds for whatever font the machine supplies.
class DesignUnitsTest : public QObject {
  Q_OBJECT

 private slots:
  void twipsToPixels_data();
  void twipsToPixels();
  void aLargerFontGrowsTheDesign();
  void dialogUnitsAreQuartersOfTheAverageWidth();
};

void DesignUnitsTest::twipsToPixels_data() {
  QTest::addColumn<int>("twips");
  QTest::addColumn<double>("scale");
  QTest::addColumn<int>("pixels");
  QTest::newRow("an inch") << 1440 << 1.0 << 96;
  QTest::newRow("one pixel") << 15 << 1.0 << 1;
  // 105 twips are 7 pixels at 15 twips each, and 7 * 1.1 = 7.7: rounding gives 8, cutting would
  // give 7.
  QTest::newRow("rounded, not cut") << 105 << 1.1 << 8;
  QTest::newRow("half as large again") << 1440 << 1.5 << 144;
  QTest::newRow("nothing") << 0 << 2.0 << 0;
}

void DesignUnitsTest::twipsToPixels() {
  QFETCH(int, twips);
  QFETCH(double, scale);
  QFETCH(int, pixels);
  QCOMPARE(TwipsToPixels(twips, scale), pixels);
}

void DesignUnitsTest::aLargerFontGrowsTheDesign() {
  QLabel small;
  QFont tiny = small.font();
  tiny.setPixelSize(8);
  small.setFont(tiny);
  // A font smaller than the design's never shrinks it.
  QCOMPARE(DesignScale(&small), 1.0);
  // At scale 1.0 each measure is just divided by 15: 150 gives 10, 3000 gives 200.
  QCOMPARE(TwipsRect(&small, 150, 300, 1500, 3000), QRect(10, 20, 100, 200));

  QLabel large;
  QFont big = large.font();
  big.setPixelSize(40);
  large.setFont(big);
  const double scale = DesignScale(&large);
  // The scale is the font's line height over 13, so a height of 26 would give exactly 2.
  QCOMPARE(scale, large.fontMetrics().height() / 13.0);
  QVERIFY(scale > 2);
  QCOMPARE(TwipsSize(&large, 1500, 3000), QSize(qRound(100 * scale), qRound(200 * scale)));
}

void DesignUnitsTest::dialogUnitsAreQuartersOfTheAverageWidth() {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPixelSize(12);
  const QFontMetricsF metrics(font);
  const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const double average = metrics.horizontalAdvance(letters) / 52.0;
  QCOMPARE(AverageCharWidth(metrics), average);
  // QFontMetrics returns whole-pixel advances, so this overload gets its own expected average.
  QCOMPARE(AverageCharWidth(QFontMetrics(font)),
           QFontMetrics(font).horizontalAdvance(letters) / 52.0);
  // Four units make one average width: 180 / 4 = 45.
  QCOMPARE(DialogUnitsToPixels(180, font), 45 * average);
}

}  // namespace vexilo::widgets

QTEST_MAIN(vexilo::widgets::DesignUnitsTest)
#include "design_units_test.moc"
