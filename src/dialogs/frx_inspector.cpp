// The inspector's window: the list at the left, the picture beside it, Close below. Bitmaps
// and icons go through Qt's image readers; a metafile the converter cannot draw shows why,
// never an empty picture.
#include "dialogs/frx_inspector.h"

#include <QByteArray>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "engine/path_utils.h"
#include "tools/metafile_svg.h"
#include "tools/project_icon.h"
#include "widgets/design_units.h"
#include "widgets/engine_text.h"
#include "widgets/message_box.h"
#include "widgets/widget_factory.h"
#include "widgets/window_utils.h"

namespace vexilo::dialogs {
namespace {

// The explicit length keeps zero bytes inside the data, where a conversion from a C string would
// stop at the first one.
QByteArray Bytes(const std::string& data) {
  return QByteArray(data.data(), static_cast<qsizetype>(data.size()));
}

}  // namespace

FrxInspector::FrxInspector(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FRXForm"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("PictureList"));
  widgets::SetTabStops(list_, {110, 150});
  // Room for the size column after the last stop.
  list_->setMinimumWidth(static_cast<int>(widgets::DialogUnitsToPixels(215, list_->font())));
  picture_ = widgets::MakeLabel(QString(), QStringLiteral("Pict"), this);
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setFrameShape(QFrame::Panel);
  picture_->setFrameShadow(QFrame::Sunken);
  picture_->setWordWrap(true);
  picture_->setMinimumSize(widgets::TwipsSize(this, 3000, 3000));
  close_ = widgets::MakeButton(QStringLiteral("&Close"), QStringLiteral("Cancel"), this);

  auto* row = new QHBoxLayout;
  row->addWidget(list_, 3);
  row->addWidget(picture_, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
  resize(widgets::TwipsSize(this, 9000, 4200));

  // List rows count from 0 and items from 1. With no current row Qt reports -1, which arrives as 0
  // and is ignored by ShowItem.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { ShowItem(row + 1); });
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
}

bool FrxInspector::Inspect(const platform::HostFiles& files, const Analysis* analysis,
                           const std::string& path) {
  // Reading into a local keeps the inspection on display intact when the read fails.
  tools::FrxInspection inspection;
  std::string error;
  widgets::BusyCursor();
  const bool read = tools::InspectFrxFile(files, analysis, path, &inspection, &error);
  // Restored before the failure branch, so the message box does not appear under the busy cursor.
  widgets::NormalCursor();
  if (!read) {
    widgets::ShowMessageBox(parentWidget(), tools::CannotReadMessage(files.ShownPath(path), error));
    return false;
  }
  inspection_ = std::move(inspection);
  setWindowTitle(widgets::FromHostPath(FileNameOnly(files.ShownPath(path))));
  // Shown before the first picture, so that the picture is fitted to its laid-out size.
  if (!isVisible()) {
    show();
    widgets::PlaceForm(this, 0, y(), -1, -1);
  }
  // ShowItem leaves the label alone when it cannot decode an item, so without this a picture from
  // the previous file could stay beside the new list.
  picture_->clear();
  list_->clear();
  // Row and item are matched by position alone: lines must run in the same order as items.
  for (const std::string& line : inspection_.lines) list_->addItem(widgets::FromSourceText(line));
  // Selecting the row draws the picture through currentRowChanged; inspection_ must already hold
  // the new items by then.
  if (!inspection_.items.empty()) list_->setCurrentRow(0);
  raise();
  activateWindow();
  return true;
}

void FrxInspector::ShowItem(int number) {
  if (number < 1 || number > static_cast<int>(inspection_.items.size())) return;
  const tools::FrxItem& item = inspection_.items[number - 1];
  if (item.kind == tools::PictureKind::Metafile) {
    ShowMetafile(item.data);
    return;
  }
  QPixmap picture;
  if (picture.loadFromData(Bytes(item.data))) ShowPicture(picture);
}

void FrxInspector::ShowMetafile(const std::string& bytes) {
  std::string svg;
  std::string error;
  QSvgRenderer renderer;
  // The tests run in order: convert, load, then check for a drawable size. Only the converter
  // fills error, so a failure in Qt's renderer gets the text below.
  if (!tools::MetafileToSvg(bytes, &svg, &error) || !renderer.load(Bytes(svg)) ||
      renderer.defaultSize().isEmpty()) {
    if (error.empty()) error = "the converter's picture is no SVG Qt can draw";
    picture_->setText(QStringLiteral("Cannot draw the metafile: ") +
                      widgets::FromEngineText(error));
    return;
  }
  // Unlike ShowPicture, this also enlarges: a 100 x 50 drawing in a 300 x 300 room becomes 300 x
  // 150.
  const QSize size =
      renderer.defaultSize().scaled(picture_->contentsRect().size(), Qt::KeepAspectRatio);
  // A label without room would give an empty size and a null pixmap that cannot be painted on.
  QPixmap picture(size.isEmpty() ? renderer.defaultSize() : size);
  // A new pixmap's contents are undefined, and the drawing need not cover all of it.
  picture.fill(Qt::white);
  QPainter painter(&picture);
  renderer.render(&painter);
  // Painting has to end before the label takes its copy of the pixmap.
  painter.end();
  picture_->setPixmap(picture);
}

void FrxInspector::ShowPicture(const QPixmap& picture) {
  // Small pictures at their own size, as the design's picture box showed them; larger ones fit.
  const QSize room = picture_->contentsRect().size();
  if (picture.width() <= room.width() && picture.height() <= room.height()) {
    picture_->setPixmap(picture);
    return;
  }
  // One factor serves both sides: 600 x 200 in a 300 x 300 room becomes 300 x 100.
  picture_->setPixmap(picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace vexilo::dialogs
