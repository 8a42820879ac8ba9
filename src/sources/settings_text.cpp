#include "sources/settings_text.h"

#include <QStringList>

#include <optional>

namespace fendral {

namespace {

bool isLineEnd(QChar c) { return c == u'\n' || c == u'\r'; }
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// The value of an ASCII digit in base 8 or 16, -1 for any other character.
int digitValue(QChar c, int base) {
  const char16_t u = c.unicode();
  const int value = u >= u'0' && u <= u'9'   ? u - u'0'
                    : u >= u'a' && u <= u'f' ? u - u'a' + 10
                    : u >= u'A' && u <= u'F' ? u - u'A' + 10
                                             : -1;
  return value < base ? value : -1;
}

std::optional<QChar> simpleEscape(QChar c) {
  switch (c.unicode()) {
    case u'a': return QChar(u'\a');
    case u'b': return QChar(u'\b');
    case u'f': return QChar(u'\f');
    case u'n': return QChar(u'\n');
    case u'r': return QChar(u'\r');
    case u't': return QChar(u'\t');
    case u'v': return QChar(u'\v');
    case u'"': case u'\'': case u'\\': case u'?': return c;
    default: return std::nullopt;
  }
}

// The text with a position that counts the lines it passes.
class Cursor {
 public:
  explicit Cursor(QStringView text) : text_(text) {}
  bool atEnd() const { return at_ >= text_.size(); }
  QChar peek() const { return text_[at_]; }
  qsizetype at() const { return at_; }
  int line() const { return line_; }
  QStringView from(qsizetype start) const { return text_.sliced(start, at_ - start); }

  QChar take() {
    const QChar c = text_[at_++];
    if (c == u'\r' || (c == u'\n' && !(at_ >= 2 && text_[at_ - 2] == u'\r'))) ++line_;
    return c;
  }
  // Past one line end: LF, CR LF or CR.
  void takeLineEnd() {
    if (take() == u'\r' && !atEnd() && peek() == u'\n') take();
  }
  void skipBlanks() {
    while (!atEnd() && isBlank(peek())) take();
  }
  void skipToLineEnd() {
    while (!atEnd() && !isLineEnd(peek())) take();
  }
  // The digits of a hexadecimal or octal escape as one UTF-16 unit (overflow wraps, as QChar truncates).
  QChar escapedUnit(int base) {
    char16_t unit = 0;
    for (int value; !atEnd() && (value = digitValue(peek(), base)) >= 0; take())
      unit = static_cast<char16_t>(unit * base + value);
    return QChar(unit);
  }

 private:
  QStringView text_;
  qsizetype at_ = 0;
  int line_ = 1;
};

// The value after "=", up to the line end or comment that ends it.
QString readValue(Cursor& in) {
  QStringList parts;
  QString part;
  bool inQuotes = false;
  bool quoted = false;    // the part had quotes: its blanks are its own
  qsizetype keep = 0;     // blanks before this came from escapes and stay
  auto endPart = [&] {
    if (!quoted)
      while (part.size() > keep && isBlank(part.back())) part.chop(1);
    parts.append(part);
    part.clear();
    quoted = false;
    keep = 0;
  };
  in.skipBlanks();
  while (!in.atEnd()) {
    const QChar c = in.peek();
    if (!inQuotes && (isLineEnd(c) || c == u';')) break;
    if (c == u'\\') {
      in.take();
      if (in.atEnd()) break;
      const QChar e = in.peek();
      if (isLineEnd(e)) {
        in.takeLineEnd();
      } else if (e == u'x') {
        in.take();
        part += in.escapedUnit(16);
      } else if (e >= u'0' && e <= u'7') {
        part += in.escapedUnit(8);
      } else if (const std::optional<QChar> s = simpleEscape(in.take())) {
        part += *s;
      }
      keep = part.size();
    } else if (c == u'"') {
      in.take();
      quoted = true;
      inQuotes = !inQuotes;
      if (!inQuotes) in.skipBlanks();
    } else if (c == u',' && !inQuotes) {
      in.take();
      endPart();
      in.skipBlanks();
    } else {
      part += in.take();
    }
  }
  endPart();
  return parts.join(QStringLiteral(", "));
}

}  // namespace

SettingsEntries parseSettingsText(QByteArrayView bytes) {
  QString text = QString::fromUtf8(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  SettingsEntries entries;
  QMap<QString, QMap<QString, int>> firstLines;  // section -> key -> the line that first gave it
  QString section;
  auto bad = [&](int line) {
    SettingsEntries::BadLines& lines = entries.badLines[section];
    if (lines.count++ == 0) lines.first = line;
  };
  Cursor in(text);
  while (!in.atEnd()) {
    const QChar c = in.peek();
    if (isLineEnd(c)) {
      in.takeLineEnd();
    } else if (isBlank(c)) {
      in.take();
    } else if (c == u';') {
      in.skipToLineEnd();
    } else if (c == u'[') {
      const int line = in.line();
      const qsizetype start = in.at() + 1;
      in.skipToLineEnd();
      const QStringView rest = in.from(start);
      const qsizetype close = rest.indexOf(u']');
      section = (close < 0 ? rest : rest.first(close)).trimmed().toString();
      if (close < 0) bad(line);
    } else {
      const int line = in.line();
      const qsizetype start = in.at();
      while (!in.atEnd() && !isLineEnd(in.peek()) && in.peek() != u'=') in.take();
      if (in.atEnd() || in.peek() != u'=') {
        bad(line);
        continue;
      }
      const QString key = in.from(start).trimmed().toString();
      in.take();
      QString value = readValue(in);  // read even for a bad key, so that its quoted lines are skipped
      if (key.isEmpty()) {
        bad(line);
        continue;
      }
      entries.sections[section].insert(key, std::move(value));
      QMap<QString, int>& seen = firstLines[section];
      if (const auto first = seen.constFind(key); first == seen.cend()) {
        seen.insert(key, line);
      } else {
        SettingsEntries::RepeatedKey& repeated = entries.repeatedKeys[section][key];
        repeated.count = repeated.count == 0 ? 2 : repeated.count + 1;
        repeated.firstLine = *first;
        repeated.lastLine = line;
      }
    }
  }
  return entries;
}

}  // namespace fendral
