#include "report/by_cluster_report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "report/cluster_pages.h"
#include "report/page32_reader.h"
#include "report/report_rows.h"
#include "report/report_texts.h"
#include "scan/page_checksum.h"
#include "scan/page_header.h"
#include "sources/number_texts.h"

namespace fendral {

namespace {

constexpr int kClusterRowFields = 9;

// Reads that did not deliver what they asked for, and why the first one failed.
struct ReadFaults {
  std::int64_t count = 0;
  QString first;
  void note(const QString& why) {
    if (why.isEmpty()) return;
    ++count;
    if (first.isEmpty()) first = why;
  }
};

// The first sector of a row, as its header test and the count loop look at it:
// zeros for what could not be read.
std::array<std::uint8_t, SECTOR_BYTES> firstSector(Page32Reader& source, double start, ReadFaults& faults) {
  std::array<std::uint8_t, SECTOR_BYTES> sector{};
  QString why;
  source.readAt(start, sector, why);
  faults.note(why);
  return sector;
}

}  // namespace

double clusterLastRow(const QString& lastRowText) {
  return std::clamp(roundHalfEven(leadingNumber(lastRowText)), -1.0, static_cast<double>(FRAG_TABLE_BOUND));
}

ByClusterReportResult runByClusterReport(FragTable& t, const ByClusterReportInputs& in, const SystemTree& tree,
                                         ReportHost& host, FileOps& ops) {
  ReportRun run(host, in.CaptionTag, ReportExporter::ByCluster);
  const ReportFileNames names = byClusterReportNames(MakeSourceName(in.sourceText), in.sourceTagText);
  const double n = clusterLastRow(in.lastRowText);
  ByClusterReportResult result;
  for (double i = 0; i <= n; ++i)
    result.MaxLastPage = std::max(result.MaxLastPage, t.FragLastPage[static_cast<std::size_t>(i)]);
  const double MaxLastPage = result.MaxLastPage;

  // Reads of their own: a sector read for the source list meanwhile neither
  // ends nor moves them.
  Page32Reader sectors(tree, in.sourceText, in.variant);
  Page32Reader pageReads(tree, in.sourceText.isEmpty() ? in.alternativeText : in.sourceText, in.variant);
  ReadFaults faults;
  std::vector<std::uint8_t> page(kClusterPageBytes);
  Cp936Text list;  // the FragRows; the PathList follows in the same print
  QString row;

  const auto walkRow = [&](double i) {
    if (run.yieldStops()) return false;
    if (n != 0) {
      const double pct = roundHalfEven(i * 100 / n);
      if (pct >= 0) host.showProgress(static_cast<float>(i / n), spacedDecimalText(pct) + QLatin1Char('%'));
    }
    const auto r = static_cast<std::size_t>(i);
    FragRowValues v{t.FragFirstPage[r], t.FragLastPage[r], t.FragStartSector[r], t.FragEndSector[r]};
    if (!isKeptFragment(v, in.keepBound)) return true;  // takes no number
    if (run.yieldStops()) return false;
    if (headerVersion(firstSector(sectors, v.Start, faults).data()) != 1) return true;

    // Every page of the fragment, page First + k at sector Start + 16 k, each
    // read at its own place so that a short read shifts none after it.
    FragmentPages pages;
    const double pageCount = v.Last - v.First + 1;
    for (double k = 0; k < pageCount; ++k) {
      std::fill(page.begin(), page.end(), 0);
      QString why;
      const std::size_t got = pageReads.readAt(v.Start + SECTORS_PER_PAGE * k, page, why);
      faults.note(why);
      if (run.yieldStops()) return false;
      if (examineClusterPage(std::span(page).first(got), v.First + k, v.First, v.Last, MaxLastPage, pages) &&
          run.yieldStops())
        return false;
    }
    if (run.yieldStops()) return false;
    v.End = fragEndSectorAfter(v);
    const double serial = static_cast<double>(run.counts.FragRowCount);
    t.FragEndSector[r] = v.End;
    t.FragSerial[r] = serial;
    const std::array<double, kClusterRowFields> fields{
        v.First + run.keys.ColumnOffsets[0], v.Last + run.keys.ColumnOffsets[1], v.Start + run.keys.ColumnOffsets[2],
        v.End + run.keys.ColumnOffsets[3],   pages.MaxLinkPointer,               pages.MaxLinkOwner,
        serial,                              pages.HeadFileId,                   pages.TailFileId};
    row.resize(0);
    run.keys.appendScrambledRow(row, fields);
    list.append(row);
    ++run.counts.FragRowCount;
    return true;
  };
  static_cast<ReportResult&>(result) = run.walkRows(n, walkRow);
  if (result.end == ReportEnd::CutShort) return result;
  pageReads.close();

  // Every row counts, kept or not; only a row that begins with page 0 needs its first sector.
  const auto countRow = [&](double i) {
    const auto r = static_cast<std::size_t>(i);
    const double First = t.FragFirstPage[r];
    if (First == 0 && pageType(firstSector(sectors, t.FragStartSector[r], faults).data()) == kFileHeaderPageType)
      ++run.counts.DbFileCount;
    if (run.yieldStops()) return false;
    run.counts.addPages(First, t.FragLastPage[r]);
    return true;
  };
  if (run.walkRows(n, countRow).end == ReportEnd::CutShort) {
    result.end = ReportEnd::CutShort;
    return result;
  }

  const QString summary = run.showSummary(names.FragListFile, names.FragSaltFile);
  result.counts = run.counts;

  // Row 0 is never listed; a row is listed whether it was kept or not, with
  // the serial it holds now.
  for (double i = 1; i <= n; ++i) {
    const auto r = static_cast<std::size_t>(i);
    FragRowValues v{t.FragFirstPage[r], t.FragLastPage[r], t.FragStartSector[r]};
    if (!holdsPage32(v)) continue;
    if (run.yieldStops()) {
      result.end = ReportEnd::CutShort;
      return result;
    }
    const QString path = sectors.pathAt(page32Sector(v));
    ++result.pathsListed;
    run.PathList += plainPathListLine(path, v.First, v.Last, v.Start, t.FragSerial[r]);
  }
  sectors.close();
  faults.count += sectors.failedPages();
  if (faults.first.isEmpty()) faults.first = sectors.firstError();
  if (faults.count > 0) host.setStatusText(host.statusText() + sourceUnreadText(faults.count, faults.first));

  list.print(std::exchange(run.PathList, QString()));
  Cp936Text salt;
  salt.print(run.keys.SaltText + summary + QStringLiteral("\r\n") + in.startSectorText + QStringLiteral("\r\n") +
             in.endSectorText);
  run.yieldStops();
  result.end = run.writeFiles({reportFile(names.FragSaltFile, salt.bytes()), reportFile(names.FragListFile, list.bytes())},
                              ops);
  return result;
}

}  // namespace fendral
