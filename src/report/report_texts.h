#pragma once
// The plain texts of the by-sector report: the start text of the status box,
// the PathList lines, the summary and the content of FragSaltFile.
#include <QString>
#include <QStringView>

#include <cstdint>

#include "report/report_names.h"
#include "sources/unreadable_sectors.h"
#include "sources/variant.h"

namespace fendral {

// " 碎片分析中。。。请耐心等待", 109 blanks, the notice of the two files in the
// root of drive C, then whom to send them to and how to reach them.
QString fragmentAnalysisStartText(const QString& addressee, const QString& contactLine);

// The PathList line of a kept row that holds page 32, CR LF before and after.
QString pathListLine(Variant variant, QStringView path, double First, double Last, double Start, double FragSerial,
                     double FragFileId);

// The start of a PathList line: CR LF, the path, then the first page as
// firstText, the spaced decimal texts of Last and Start, a blank between each.
QString pathLineHead(QStringView path, QStringView firstText, double Last, double Start);

// The PathList line of the 2025 variants and of the by-cluster report: no
// labels, the serial straight after the start sector, 101 blanks.
QString plainPathListLine(QStringView path, double First, double Last, double Start, double FragSerial);

// The summary, in the three pieces the status box receives one after another:
// line 1; CR LF, the two file names, each followed by CR LF; lines 4 to 6 without
// a line end after the last. Together: six lines joined by CR LF.
QString summaryHeadText(const SummaryPieces& pieces);
QString summaryNamesText(const QString& FragListFile, const QString& FragSaltFile);
QString summaryCountsText(const SummaryPieces& pieces, std::int64_t DbFileCount, std::int64_t FragPageTotal,
                          std::int64_t FragRowCount);

// SaltText, the summary, then ScanStartSector, ScanEndSector, Text62 and Text61,
// joined by CR LF (the print adds the last CR LF).
QString saltFileContent(const QString& SaltText, const QString& summary, const QString& text11,
                        const QString& text9, const QString& text62, const QString& text61);
// The same without the sectors of a hand-over: the exports that have no batches.
QString saltFileContent(const QString& SaltText, const QString& summary, const QString& text11,
                        const QString& text9);

// The status box of a report stopped because the window closes: no file of this
// batch is written, so nothing incomplete can pass for a report.
QString reportCutShortText(double rowsDone, double rowCount);
// The first line of the status box when the report files could not be written;
// file: its path on this system.
QString reportFilesNotWrittenText(const QString& file, const QString& reason);
// The status box when the memory of a report's files, which its rows size,
// could not be had: none of them is written.
QString reportMemoryText();
// Appended to the status box when page 32 could not be read for some
// fragments, so that their path is empty; or only in part, so that the path
// found may lack what the unread sector held.
QString page32UnreadText(std::int64_t fragments, const QString& reason);
QString page32PartlyReadText(std::int64_t fragments, const QString& reason);
// Appended to the status box when reads of the source failed: without the
// sectors when none was read around (the source could not be opened, a sector
// cannot be reached), else with the sectors read as zeros and those of them never tried.
QString sourceUnreadText(std::int64_t reads, const QString& reason);
QString sourceUnreadSectorsText(std::int64_t reads, const UnreadableSectors& sectors, const QString& reason,
                                const UnreadableSectors& skipped = {});
// The status box of an export asked for rows beyond the fragment table.
QString lastRowBeyondTableText(double lastRow, double tableLastRow);
// The status box of an export with a row whose first and last page lie
// further apart than page ids can (row: "碎片表第 5", "列表第 2").
QString pageSpanOutOfRangeText(const QString& row, const QString& first, const QString& last);

}  // namespace fendral
