// ok102022_Click: the fragment analysis of the by-sector road.
#include <QByteArrayView>
#include <QDir>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "report/page32_reader.h"
#include "report/report_files.h"
#include "report/report_key_constants.h"
#include "report/report_keys.h"
#include "report/report_names.h"
#include "report/report_rows.h"
#include "report/report_texts.h"
#include "sources/number_texts.h"
#include "window/dfgh.h"
#include "window/window_texts.h"

namespace fendral {

namespace {

FragRowValues rowValues(const FragTable& t, std::size_t i) {
  return {t.FragFirstPage[i], t.FragLastPage[i],   t.FragStartSector[i], t.FragEndSector[i], t.FragMaxPrevPage[i],
          t.FragPageAtMaxNext[i], t.FragFileId[i], t.FragMaxNextPage[i], t.FragObjectId[i]};
}

// What the row walk leaves for the files and the summary.
struct RowWalk {
  std::int64_t FragRowCount = 0;
  std::int64_t FragPageTotal = 0;  // 64-bit: page counts of 600,002 rows can pass 2^31
  std::int64_t DbFileCount = 0;
  QString PathList;
  Cp936Text list;  // the rows of FragListFile, PathList still to come
  std::vector<std::pair<qsizetype, qsizetype>> cu8Rows;  // offset and length in `list` of each FragListFileCu8 row
};

// Steps after the row walk: the summary in the status box, then the three
// files, each built whole and written together.
void writeSummaryAndFiles(dfgh& w, const ReportFileNames& names, const ReportKeys& keys, RowWalk& walk,
                          const Page32Reader& page32) {
  const SummaryPieces pieces = reportSummaryPieces();
  const QString head = summaryHeadText(pieces);
  const QString fileNames = summaryNamesText(names.FragListFile, names.FragSaltFile);
  const QString counts = summaryCountsText(pieces, walk.DbFileCount, walk.FragPageTotal, walk.FragRowCount);
  w.Text7.setText(head);
  w.Text7.setText(w.Text7.text() + fileNames);
  w.Yield();
  w.Text7.setText(w.Text7.text() + counts);
  // The salt file carries the report's own summary, whatever else may have
  // written into the status box during the yield.
  const QString saltContent =
      saltFileContent(keys.SaltText, head + fileNames + counts, w.Text11.text(), w.Text9.text(), w.Text62.text(),
                      w.Text61.text());
  if (page32.failedPages() > 0)
    w.Text7.setText(w.Text7.text() + page32UnreadText(page32.failedPages(), page32.firstError()));

  w.Yield();
  walk.list.print(keys.scramble(std::exchange(walk.PathList, QString())));
  Cp936Text salt;
  salt.print(saltContent);
  const QByteArray& listBytes = walk.list.bytes();
  std::vector<ReportFile> files(3);
  files[0] = {names.FragListFileCu8, reportFilePath(names.FragListFileCu8), {}};
  files[0].pieces.reserve(walk.cu8Rows.size());
  for (const auto& [at, size] : walk.cu8Rows) files[0].pieces.emplace_back(listBytes.constData() + at, size);
  std::vector<std::pair<qsizetype, qsizetype>>().swap(walk.cu8Rows);
  files[1] = {names.FragListFile, reportFilePath(names.FragListFile), {QByteArrayView(listBytes)}};
  files[2] = {names.FragSaltFile, reportFilePath(names.FragSaltFile), {QByteArrayView(salt.bytes())}};
  if (const auto fault = writeReportFiles(files)) {
    // The window goes on; files of earlier batches stay as they are.
    w.Text7.setText(w.Text7.text() + reportFilesNotWrittenText(fault->path, fault->reason));
    if (w.showMessage)
      w.showMessage(QStringLiteral("fendral"), QStringLiteral("报告文件无法创建：%1\n%2")
                                                   .arg(QDir::toNativeSeparators(fault->path), fault->reason));
  }
}

}  // namespace

void dfgh::ok102022_Click() {
  ++reportsBegun_;
  // Start texts and inputs, read once.
  const WindowTexts& texts = windowTexts();
  Text7.setText(fragmentAnalysisStartText(texts.addressee, texts.contactLine));
  ProgressBar2.setVisible(true);
  ProgressBar2.setMinimum(0);
  ProgressBar2.setMaximum(1);
  ProgressBar2.setValue(0);
  Label4.setVisible(true);
  Label4.setText(QStringLiteral("碎片分析"));
  const QString sourceText = Text3.text();
  const double keepBound = leadingNumber(Text9.text());
  const bool cu8Rows = leadingNumber(Text52.text()) != 8;
  const QString batchText = Text57.text(), minPageNoText = Text50.text(), sourceTagText = Text33.text();
  const double count = frags->FragCount;

  const ReportKeys keys = MakeReportKeys(CaptionTag, reportKeyConstants(ReportExporter::BySector));
  const ReportFileNames names =
      bySectorReportNames(variant_, batchText, minPageNoText, MakeSourceName(sourceText), sourceTagText);

  RowWalk walk;
  Page32Reader page32(tree_, sourceText, variant_);
  // Rows above the table's bound do not exist.
  const double lastRow = std::min(count, static_cast<double>(FRAG_TABLE_BOUND));
  int previousP = -1;
  QString row;
  // A yield after which the report stops because the window is closing.
  const auto yieldStops = [this] {
    Yield();
    return closing;
  };
  // One row of the walk; false when the report stops.
  const auto walkRow = [&](double i) {
    if (yieldStops()) return false;
    if (count != 0) {
      const int p = progressPercent(i, count);
      if (p > previousP) {
        ProgressBar2.setValue(static_cast<float>(i / count));
        Label4.setText(QStringLiteral("碎片分析 ") + spacedDecimalText(p) + QLatin1Char('%'));
      }
      previousP = p;
    }
    const auto r = static_cast<std::size_t>(i);
    FragRowValues v = rowValues(*frags, r);
    if (!isKeptFragment(v, keepBound)) return true;  // takes no serial
    if (yieldStops() || yieldStops()) return false;
    v.End = fragEndSectorAfter(v);
    frags->FragEndSector[r] = v.End;
    frags->FragSerial[r] = static_cast<double>(walk.FragRowCount);
    if (yieldStops()) return false;
    walk.FragPageTotal += fragPageCount(v);
    if (holdsPage32(v)) {
      if (yieldStops()) return false;
      const QString path = page32.pathAt(page32Sector(v));
      if (variant_ != Variant::Sector2026Wide) Text48 = QStringLiteral("ok");
      walk.PathList += pathListLine(variant_, path, v.First, v.Last, v.Start, frags->FragSerial[r], v.FileId);
    }
    if (isDatabaseFileStart(v)) ++walk.DbFileCount;
    row.resize(0);
    keys.appendScrambledRow(row, fragRowFields(v, static_cast<double>(walk.FragRowCount), keys.ColumnOffsets));
    ++walk.FragRowCount;
    const qsizetype at = walk.list.size();
    walk.list.print(row);
    if (cu8Rows && startsOnMultipleOf8(v.Start)) {
      if (yieldStops()) return false;
      walk.cu8Rows.emplace_back(at, walk.list.size() - at);  // the same bytes, serial included
    }
    return true;
  };
  double rowsDone = 0;
  bool cutShort = false;
  for (double i = 0; i <= lastRow; ++i) {
    if (!walkRow(i)) {
      cutShort = true;
      break;
    }
    rowsDone = i + 1;
  }
  page32.close();
  if (cutShort) {
    // Nothing of this batch is written: an incomplete report must neither
    // replace files of the same names nor pass for a complete one.
    Text7.setText(reportCutShortText(rowsDone, lastRow + 1));
    Text9.setEnabled(true);
    Text11.setEnabled(true);
    return;
  }

  writeSummaryAndFiles(*this, names, keys, walk, page32);

  // End texts.
  Text9.setEnabled(true);
  Text11.setEnabled(true);
  ProgressBar1.setValue(1);
  ProgressBar2.setValue(1);
  Label3.setText(QStringLiteral("扫描完成 ") + QStringLiteral("100%"));
  Label4.setText(QStringLiteral("碎片分析 ") + QStringLiteral("100%"));
}

}  // namespace fendral
