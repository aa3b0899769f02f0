/*
 * Decodes picture bytes into a label, fitted to the size the label has at the call: a 32×32 icon
 * in a 100×60 label becomes 60×60. A later resize does not rescale it.
 */
#include "widgets/stored_picture.h"

#include <QLabel>
#include <QPixmap>

namespace vexilo::widgets {

bool ShowStoredPicture(QLabel* label, std::string_view bytes) {
  QPixmap picture;
  if (!picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                            static_cast<uint>(bytes.size()))) {
    label->clear();
    return false;
  }
  label->setPixmap(picture.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  return true;
}

}  // namespace vexilo::widgets
