#include "widgets/engine_text.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUtf8StringView>

#include "platform/source_code_page.h"

namespace vexilo::widgets {
namespace {

// The user's choice, shared by every window: the shown text is one setting of the program.
int currentCodePage = platform::kDefaultCodePage;

const platform::CodePage& PageOrDefault(int codePage) {
  const platform::CodePage* page = platform::FindCodePage(codePage);
  return page != nullptr ? *page : *platform::FindCodePage(platform::kDefaultCodePage);
}

// Whether the text ends in a lead byte without its trail byte, which a stateless converter
// would drop. A lead byte before a byte below the trail range stands alone.
bool EndsInLoneLeadByte(std::string_view bytes, int codePage) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!platform::IsLeadByte(codePage, static_cast<unsigned char>(bytes[i]))) continue;
    if (i + 1 == bytes.size()) return true;
    if (static_cast<unsigned char>(bytes[i + 1]) >= 0x40) ++i;
  }
  return false;
}

// The byte of a single-byte page that decodes to text; empty when there is none.
std::string SearchByte(const QString& text, int codePage) {
  for (int b = 0x80; b < 0x100; ++b) {
    const char byte = static_cast<char>(b);
    if (DecodeSourceText(std::string_view(&byte, 1), codePage) == text) return std::string(1, byte);
  }
  return {};
}

// The bytes of one character in the code page, empty when the page lacks it.
std::string EncodeCharacter(char32_t c, const platform::CodePage& page) {
  const QString text = QString::fromUcs4(&c, 1);
  QStringEncoder encoder(page.converter.data(), QStringConverter::Flag::Stateless);
  // Without Qt's converter for the page the decoding tables answer (single-byte pages only).
  if (!encoder.isValid()) return page.doubleByte ? std::string() : SearchByte(text, page.number);
  const QByteArray bytes = encoder(text);
  if (encoder.hasError() || bytes.isEmpty()) return {};
  if (DecodeSourceText(std::string_view(bytes.data(), std::size_t(bytes.size())), page.number) !=
      text)
    return {};  // a best-fit substitute, not the character itself
  return bytes.toStdString();
}

}  // namespace

void SetSourceCodePage(int codePage) {
  currentCodePage = PageOrDefault(codePage).number;
}

int SourceCodePage() {
  return currentCodePage;
}

QString DecodeSourceText(std::string_view bytes, int codePage) {
  const platform::CodePage& page = PageOrDefault(codePage);
  QStringDecoder decoder(page.converter.data(), QStringConverter::Flag::Stateless);
  if (!decoder.isValid())  // a Qt built without these converters
    return QString::fromStdString(platform::DecodeToUtf8(page.number, bytes));
  QString text = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  if (page.doubleByte && EndsInLoneLeadByte(bytes, page.number))
    text += QChar(QChar::ReplacementCharacter);
  return text;
}

QString FromSourceText(std::string_view bytes) {
  return DecodeSourceText(bytes, currentCodePage);
}

std::string ToSourceText(const QString& text) {
  static QHash<int, QHash<char32_t, std::string>> bytesOf;
  const platform::CodePage& page = PageOrDefault(currentCodePage);
  QHash<char32_t, std::string>& known = bytesOf[page.number];
  std::string bytes;
  for (char32_t c : text.toUcs4()) {
    if (c < 0x80) {
      bytes += static_cast<char>(c);
      continue;
    }
    auto found = known.find(c);
    if (found == known.end()) found = known.insert(c, EncodeCharacter(c, page));
    bytes += found->empty() ? std::string(1, '\0') : *found;
  }
  return bytes;
}

QString FromHostPath(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::string ToHostPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString FromEngineText(const std::string& bytes) {
  if (QUtf8StringView(bytes.data(), qsizetype(bytes.size())).isValidUtf8())
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  return FromSourceText(bytes);
}

}  // namespace vexilo::widgets
