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

// A row unscrambled: eleven decimal texts joined by blanks, closed by CR LF.
std::optional<DecodedRow> parseRow(const QString& plain, const ReportKeys& keys) {
  if (!plain.endsWith(kCrLf)) return std::nullopt;
  const QStringList fields = plain.chopped(2).split(QLatin1Char(' '));
  if (fields.size() != 11) return std::nullopt;
  DecodedRow row{};
  for (int k = 0; k < 11; ++k) {
    const QString& f = fields[k];
    if (f.isEmpty() || f.contains(QLatin1Char('.')) || f.contains(QLatin1Char('e'))) return std::nullopt;
    const std::optional<double> n = strictNumber(f);
    if (!n || f.trimmed() != f) return std::nullopt;
    row[k] = *n - (k < 4 ? keys.ColumnOffsets[k] : 0);
  }
  return row;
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
  r.saltBytes = readAll(paths.FragSaltFile);
  const QString saltText = cp936Text(paths.FragSaltFile, r.saltBytes);
  if (saltText.size() < 11 + 2 || !saltText.endsWith(kCrLf)) fail(paths.FragSaltFile, QStringLiteral("too short"));
  // SaltMask depends on CaptionTag alone: any salt gives it.
  const KeyPair mask = deriveReportKeys(CaptionTag, constants, 0).SaltMask;
  const QString salt = s_xor_trans(QStringView(saltText).first(11), mask.low, mask.high);
  const std::optional<double> saltValue = strictNumber(salt);
  if (!saltValue || salt.size() != 11 || std::any_of(salt.begin(), salt.end(), [](QChar c) { return !c.isDigit(); }))
    fail(paths.FragSaltFile, QStringLiteral("salt \"%1\" is no 11-digit number").arg(salt));
  r.ReportSalt = *saltValue;
  r.keys = deriveReportKeys(CaptionTag, constants, r.ReportSalt);
  r.saltLines = saltText.mid(11).chopped(2).split(kCrLf);

  r.listBytes = readAll(paths.FragListFile);
  r.rows = parseList(paths.FragListFile, cp936Text(paths.FragListFile, r.listBytes), r.keys, &r.pathList);
  for (const QString& line : r.pathList.split(kCrLf))
    if (!line.isEmpty()) r.pathLines << line;

  r.cu8Bytes = readAll(paths.FragListFileCu8);
  r.cu8Rows = parseList(paths.FragListFileCu8, cp936Text(paths.FragListFileCu8, r.cu8Bytes), r.keys, nullptr);
  return r;
}

}  // namespace fendral::test
