#include "support/report_decoder.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <stdexcept>

#include "sources/number_texts.h"
#include "sources/posix/drive_roots.h"
#include "sources/text_scrambler.h"

namespace fendral::test {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

[[noreturn]] void fail(const QString& path, const QString& why) {
  throw std::runtime_error((path + QStringLiteral(": ") + why).toStdString());
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) fail(path, f.errorString());
  return f.readAll();
}

QString cp936Text(const QString& path, const QByteArray& bytes) {
  if (!isValidCp936(bytes)) fail(path, QStringLiteral("not code page 936"));
  QStringDecoder decoder("GBK");
  return decoder(bytes);
}

// The fields of a row unscrambled, without its CR LF: `count` whole decimal
// numbers joined by blanks; the column offsets are taken off the first four.
std::optional<std::vector<double>> parseFieldList(QStringView plain, int count, const ReportKeys& keys) {
  const QList<QStringView> fields = plain.split(QLatin1Char(' '));
  if (fields.size() != count) return std::nullopt;
  std::vector<double> row;
  for (int k = 0; k < count; ++k) {
    const QStringView f = fields[k];
    if (f.isEmpty() || f.contains(QLatin1Char('.')) || f.contains(QLatin1Char('e'))) return std::nullopt;
    const std::optional<double> n = strictNumber(f);
    if (!n || f.trimmed() != f) return std::nullopt;
    row.push_back(*n - (k < 4 ? keys.ColumnOffsets[k] : 0));
  }
  return row;
}

// A row unscrambled: N decimal texts joined by blanks, closed by CR LF.
template <std::size_t N>
std::optional<std::array<double, N>> parseFields(const QString& plain, const ReportKeys& keys) {
  if (!plain.endsWith(kCrLf)) return std::nullopt;
  const auto fields = parseFieldList(QStringView(plain).chopped(2), static_cast<int>(N), keys);
  if (!fields) return std::nullopt;
  std::array<double, N> row{};
  std::copy(fields->begin(), fields->end(), row.begin());
  return row;
}

std::optional<DecodedRow> parseRow(const QString& plain, const ReportKeys& keys) { return parseFields<11>(plain, keys); }

// The salt of FragSaltFile's text and the keys it gives.
double recoverSalt(const QString& path, const QString& saltText, QStringView CaptionTag,
                   const ReportKeyConstants& constants) {
  if (saltText.size() < 11 + 2 || !saltText.endsWith(kCrLf)) fail(path, QStringLiteral("too short"));
  // SaltMask depends on CaptionTag alone: any salt gives it.
  const KeyPair mask = deriveReportKeys(CaptionTag, constants, 0).SaltMask;
  const QString salt = s_xor_trans(QStringView(saltText).first(11), mask.low, mask.high);
  const std::optional<double> saltValue = strictNumber(salt);
  if (!saltValue || salt.size() != 11 || std::any_of(salt.begin(), salt.end(), [](QChar c) { return !c.isDigit(); }))
    fail(path, QStringLiteral("salt \"%1\" is no 11-digit number").arg(salt));
  return *saltValue;
}

// FragSaltFile of either report: its bytes, the salt, the keys and the lines after SaltText.
template <class Report>
void readSaltFile(const QString& path, QStringView CaptionTag, const ReportKeyConstants& constants, Report& r) {
  r.saltBytes = readAll(path);
  const QString saltText = cp936Text(path, r.saltBytes);
  r.ReportSalt = recoverSalt(path, saltText, CaptionTag, constants);
  r.keys = deriveReportKeys(CaptionTag, constants, r.ReportSalt);
  r.saltLines = saltText.mid(11).chopped(2).split(kCrLf);
}

QStringList nonEmptyLines(const QString& text) {
  QStringList lines;
  for (const QString& line : text.split(kCrLf))
    if (!line.isEmpty()) lines << line;
  return lines;
}

// Rows, then whatever follows them (the PathList of FragListFile): every print
// ends with a plain CR LF, and scrambled units are never CR or LF.
std::vector<DecodedRow> parseList(const QString& path, const QString& text, const ReportKeys& keys,
                                  QString* rest) {
  if (!text.isEmpty() && !text.endsWith(kCrLf)) fail(path, QStringLiteral("does not end with CR LF"));
  const QStringList prints = text.chopped(text.isEmpty() ? 0 : 2).split(kCrLf);
  std::vector<DecodedRow> rows;
  qsizetype k = 0;
  for (; k < prints.size(); ++k) {
    const auto row = parseRow(keys.scramble(prints[k]), keys);
    if (!row) break;
    rows.push_back(*row);
  }
  const QString tail = prints.mid(k).join(kCrLf);
  if (rest)
    *rest = keys.scramble(tail);
  else if (!text.isEmpty() && k < prints.size())
    fail(path, QStringLiteral("print %1 is no row").arg(k + 1));
  return rows;
}

}  // namespace

bool isValidCp936(const QByteArray& bytes) {
  QStringDecoder decoder("GBK");
  const QString text = decoder(bytes);
  if (decoder.hasError()) return false;
  QStringEncoder encoder("GBK");
  const QByteArray back = encoder(text);
  return !encoder.hasError() && back == bytes;
}

ReportFileNames localPaths(const ReportFileNames& n) {
  return {driveFilePath(n.FragListFile), driveFilePath(n.FragListFileCu8), driveFilePath(n.FragSaltFile)};
}

DecodedReport decodeReport(const ReportFileNames& paths, QStringView CaptionTag, const ReportKeyConstants& constants) {
  DecodedReport r;
  readSaltFile(paths.FragSaltFile, CaptionTag, constants, r);

  r.listBytes = readAll(paths.FragListFile);
  r.rows = parseList(paths.FragListFile, cp936Text(paths.FragListFile, r.listBytes), r.keys, &r.pathList);
  r.pathLines = nonEmptyLines(r.pathList);

  r.cu8Bytes = readAll(paths.FragListFileCu8);
  r.cu8Rows = parseList(paths.FragListFileCu8, cp936Text(paths.FragListFileCu8, r.cu8Bytes), r.keys, nullptr);
  return r;
}

DecodedClusterReport decodeClusterReport(const ReportFileNames& paths, QStringView CaptionTag,
                                         const ReportKeyConstants& constants) {
  DecodedClusterReport r;
  readSaltFile(paths.FragSaltFile, CaptionTag, constants, r);

  // One print: the rows, each closed by its scrambled CR LF, then the plain
  // PathList, which begins with a plain CR LF (scrambled units never are CR).
  r.listBytes = readAll(paths.FragListFile);
  const QString text = cp936Text(paths.FragListFile, r.listBytes);
  if (!text.endsWith(kCrLf)) fail(paths.FragListFile, QStringLiteral("does not end with CR LF"));
  const QString body = text.chopped(2);
  const qsizetype plainAt = body.indexOf(kCrLf);
  const QString rows = r.keys.scramble(plainAt < 0 ? body : body.first(plainAt));
  for (qsizetype at = 0; at < rows.size();) {
    const qsizetype end = rows.indexOf(kCrLf, at);
    if (end < 0) fail(paths.FragListFile, QStringLiteral("a row without its CR LF"));
    const auto row = parseFields<9>(rows.mid(at, end + 2 - at), r.keys);
    if (!row) fail(paths.FragListFile, QStringLiteral("row %1 is no row").arg(r.rows.size() + 1));
    r.rows.push_back(*row);
    at = end + 2;
  }
  r.pathList = plainAt < 0 ? QString() : body.mid(plainAt);
  r.pathLines = nonEmptyLines(r.pathList);
  return r;
}

DecodedExport decodeExport(const ReportFileNames& paths, QStringView CaptionTag, const ReportKeyConstants& constants,
                           int rowFields, ListLineEnd listEnd) {
  DecodedExport r;
  readSaltFile(paths.FragSaltFile, CaptionTag, constants, r);
  if (r.saltLines == QStringList{QString()}) r.saltLines.clear();  // SaltText alone

  r.listBytes = readAll(paths.FragListFile);
  QString text = cp936Text(paths.FragListFile, r.listBytes);
  if (listEnd == ListLineEnd::Printed) {
    if (!text.endsWith(kCrLf)) fail(paths.FragListFile, QStringLiteral("does not end with CR LF"));
    text.chop(2);
  }
  // One text scrambled as a whole: the rows, then the PathList, which begins
  // with CR LF and so is no row.
  const QString plain = r.keys.scramble(text);
  qsizetype at = 0;
  for (qsizetype end; (end = plain.indexOf(kCrLf, at)) >= 0; at = end + 2) {
    auto row = parseFieldList(QStringView(plain).sliced(at, end - at), rowFields, r.keys);
    if (!row) break;
    r.rows.push_back(std::move(*row));
  }
  r.pathList = plain.mid(at);
  r.pathLines = nonEmptyLines(r.pathList);
  return r;
}

}  // namespace fendral::test
