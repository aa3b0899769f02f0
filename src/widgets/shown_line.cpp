/*
 * Turns a source line into drawable cells by pairing each cell that LineCells finds with its
 * decoded text. ShownText joins those texts, so both views share one decoding and one tab
 * expansion.
 */
#include "widgets/shown_line.h"

#include "widgets/engine_text.h"

namespace vexilo::widgets {

std::vector<ShownCell> ShownCells(std::string_view line, int codePage) {
  std::vector<ShownCell> shown;
  const std::vector<TextCell> cells = LineCells(line, codePage);
  shown.reserve(cells.size());
  for (const TextCell& cell : cells) {
    // Byte offsets and columns differ after a tab or a double-byte character, so the bytes are cut
    // by offset and the cell carries the columns.
    const std::string_view bytes = line.substr(cell.byte, cell.bytes);
    QString text;
    if (bytes[0] == '\t')
      text = QString(cell.width, QLatin1Char(' '));
    else if (static_cast<unsigned char>(bytes[0]) < 0x80)
      text = QChar::fromLatin1(bytes[0]);
    else
      text = DecodeSourceText(bytes, codePage);
    shown.push_back({cell, text});
  }
  return shown;
}

QString ShownText(std::string_view line, int codePage) {
  QString text;
  for (const ShownCell& cell : ShownCells(line, codePage)) text += cell.text;
  return text;
}

}  // namespace vexilo::widgets
