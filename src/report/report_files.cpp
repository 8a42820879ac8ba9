#include "report/report_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

#include "sources/posix/drive_roots.h"

namespace fendral {

Cp936Text::Cp936Text() : encoder_("GBK") {}

void Cp936Text::print(QStringView text) {
  // The encoder would hold high surrogates at the end of the text back for the
  // next call and write them after this print's CR LF, or never; each print is
  // converted on its own, so every one of them is an unpaired unit here.
  qsizetype unpairedAtEnd = 0;
  while (unpairedAtEnd < text.size() && text[text.size() - 1 - unpairedAtEnd].isHighSurrogate()) ++unpairedAtEnd;
  text.chop(unpairedAtEnd);
  const qsizetype at = bytes_.size();
  const qsizetype room = encoder_.requiredSpace(text.size()) + unpairedAtEnd + 2;
  if (bytes_.capacity() < at + room) bytes_.reserve(std::max(2 * bytes_.capacity(), at + room));
  bytes_.resize(at + room);
  char* end = encoder_.appendToBuffer(bytes_.data() + at, text);
  for (qsizetype k = 0; k < unpairedAtEnd; ++k) *end++ = '?';
  *end++ = '\r';
  *end++ = '\n';
  bytes_.resize(end - bytes_.constData());
}

QString reportFilePath(const QString& name) { return driveFilePath(name); }

std::optional<ReportFileFault> writeReportFiles(const std::vector<ReportFile>& files) {
  const QString root = QDir(driveRootFolder(QStringLiteral("C:"))).absolutePath();
  std::vector<std::unique_ptr<QSaveFile>> open;
  for (const ReportFile& f : files) {
    // The names are made of fixed pieces and box texts cleared of separators;
    // this keeps it so whatever a box held.
    if (QFileInfo(f.path).absolutePath() != root)
      return ReportFileFault{f.path, QStringLiteral("not in the folder of drive C, %1").arg(root)};
    auto file = std::make_unique<QSaveFile>(f.path);
    if (!file->open(QIODevice::WriteOnly)) return ReportFileFault{f.path, file->errorString()};
    for (QByteArrayView piece : f.pieces)
      if (file->write(piece.data(), piece.size()) != piece.size()) return ReportFileFault{f.path, file->errorString()};
    open.push_back(std::move(file));
  }
  // Unfinished files are dropped by their destructors above; now replace the old ones.
  for (std::size_t k = 0; k < open.size(); ++k)
    if (!open[k]->commit()) return ReportFileFault{files[k].path, open[k]->errorString()};
  return std::nullopt;
}

}  // namespace fendral
