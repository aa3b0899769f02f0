// The About box at its design size (twips, taken as the inner size so that the OK button
// lies inside), the banner in Arial 24 points and a drawn program picture.
#include "dialogs/about_box.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "report/report_writer.h"
#include "widgets/design_units.h"
#include "widgets/help_key.h"
#include "widgets/widget_factory.h"

namespace vexilo::dialogs {

using widgets::SetBackground;

// CustomizeWindowHint with only the title hint leaves out the system menu and the close button.
AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("About"));
  setWindowTitle(QStringLiteral("Vexilo"));
  widgets::SetHelpTopic(this, kHelpTopic);
  // The fixed size keeps the absolute positions below valid, as no layout manages the controls.
  setFixedSize(widgets::TwipsSize(this, 5850, 5025));
  SetBackground(this, QColor(0xC0, 0xFF, 0xC0));

  QLabel* banner =
      widgets::MakeLabel(QString::fromLatin1(report::kBanner), QStringLiteral("ProgName"), this);
  banner->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QFont bannerFont(QStringLiteral("Arial"));
  bannerFont.setPointSize(24);
  banner->setFont(bannerFont);
  SetBackground(banner, QColor(0x80, 0xFF, 0xFF));
  banner->setGeometry(widgets::TwipsRect(this, 0, 180, 5790, 600));

  QLabel* picture = widgets::MakeLabel(QString(), QStringLiteral("ProgramPicture"), this);
  picture->setPixmap(ProgramPicture());
  picture->setGeometry(widgets::TwipsRect(this, 1680, 900, 2430, 1530));

  QPushButton* ok = widgets::MakeButton(QStringLiteral("OK"), QStringLiteral("OK"), this);
  // As the default button, OK also answers the Enter key.
  ok->setDefault(true);
  ok->setGeometry(widgets::TwipsRect(this, 2205, 4500, 1380, 330));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QPixmap AboutBox::ProgramPicture() {
  QPixmap pixmap(160, 100);
  // The same green as the dialog's background, so the picture shows no visible edge.
  pixmap.fill(QColor(0xC0, 0xFF, 0xC0));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // A pennant on a staff over a small outline of nested lines: a project read as a tree.
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 3));
  p.drawLine(30, 92, 30, 8);
  QPainterPath flag;
  flag.moveTo(32, 10);
  // The upper edge of the pennant, as one wavy curve from left to right.
  flag.cubicTo(70, 0, 90, 30, 130, 16);
  flag.lineTo(130, 56);
  // The lower edge runs back from right to left with each point 40 pixels below its counterpart
  // above, so the pennant is equally high throughout.
  flag.cubicTo(90, 70, 70, 40, 32, 50);
  flag.closeSubpath();
  // The gradient spans x 32 to 130, the pennant's own width, so blue starts at the staff and green
  // is reached at the free end.
  QLinearGradient gradient(32, 0, 130, 0);
  gradient.setColorAt(0, QColor(0x20, 0x60, 0xC0));
  gradient.setColorAt(1, QColor(0x43, 0xB6, 0x63));
  p.setPen(QPen(QColor(0x10, 0x30, 0x60), 1.5));
  p.setBrush(gradient);
  p.drawPath(flag);
  p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(62, 22), QPointF(76, 44), QPointF(90, 22)}));
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
  for (int row = 0; row < 3; ++row) {
    const int y = 66 + row * 10;
    const int x = 44 + row * 14;
    // The short upright and the stroke after it form the elbow that joins a row to the tree.
    p.drawLine(x - 8, y - 5, x - 8, y);
    p.drawLine(x - 8, y, x, y);
    p.drawLine(x + 4, y, x + 60 - row * 12, y);
  }
  return pixmap;
}

}  // namespace vexilo::dialogs
