#pragma once
// The names of the report files and the stored texts of the report summary.
// The pieces are kept enciphered in the program and deciphered when used.
//
// Every report name fits the report folder with the hidden names it has while
// its batch is written (reportNameBytes): the part that comes from the source,
// SourceName and SourceTag, is cut (cutNamePart) as far as needed; should that
// not do, the MinPageNo text is cut too. The names of one report share one stem.
// The folder's name limit is asked through `ops`.
#include <QString>
#include <QStringView>

#include "report/report_batch.h"
#include "sources/variant.h"

namespace fendral {

// Name pieces of the by-sector report. The head holds the folder "C:\": the
// writer maps that drive root to its folder on this system.
QString ReportNameHead(Variant variant);
QString ReportNameMid1();
QString ReportNameMid2(Variant variant);  // 8 characters in the 2025 variants, else 4
QString DriveTail();                      // one character, after a drive letter
QString ListFileTail();
QString SaltFileTail();

// The name of a source for the report file names: "C:" gives "C" and DriveTail;
// any other text its last path component (after the last "\" or "/") without the
// part from its last "." on: "\\.\PhysicalDrive3" -> "PhysicalDrive3",
// "D:\img\disk.001" -> "disk"; a drive root and the empty text give "".
QString MakeSourceName(QStringView sourceText);

// A text typed into a box, fit to stand inside a file name: "/", "\" and control
// characters become "_" so that the name stays one file in the report folder.
QString fileNamePart(QStringView text);

// A part of a file name made `overBytes` bytes shorter (UTF-8, as the system
// takes names), or more: it keeps its first whole characters (never half a
// surrogate pair, so never part of a UTF-8 sequence) and ends in "~" and 8 hex
// digits of its whole text, so that two long parts that begin alike stay apart.
// A part of 9 bytes or fewer, or nothing over, stays as it is.
QString cutNamePart(QStringView part, qsizetype overBytes);

struct ReportFileNames {
  QString FragListFile;
  QString FragListFileCu8;
  QString FragSaltFile;
};

// The three files of the by-sector report, from the texts as the report found
// them at its start: the batch text (Text57), the MinPageNo text (Text50), the
// SourceName and the SourceTag text (Text33).
ReportFileNames bySectorReportNames(Variant variant, QStringView batchText, QStringView minPageNoText,
                                    QStringView sourceName, QStringView sourceTagText,
                                    FileOps& ops = systemFileOps());

// Name pieces of the by-cluster report, before SourceName; the head holds "C:\".
QString ClusterNameHead();
QString ClusterNameMid1();
QString ClusterNameMid2();

// The two files of the by-cluster report (FragListFileCu8 stays empty), from
// the SourceName and the SourceTag text (Text33) as the report found them.
ReportFileNames byClusterReportNames(QStringView sourceName, QStringView sourceTagText,
                                     FileOps& ops = systemFileOps());

// The two files of the fragment-heads export: the by-cluster names with pieces
// of its own in the middle.
QString HeadsNameMid1();
QString HeadsNameMid2();
ReportFileNames fragmentHeadsReportNames(QStringView sourceName, QStringView sourceTagText,
                                         FileOps& ops = systemFileOps());

// The two files of the exports of the fragment table and of the run list: a
// prefix of their own (four pieces and three, the first two shared), then the
// SourceName; no batch, MinPageNo or SourceTag text.
ReportFileNames tableExportNames(QStringView sourceName, FileOps& ops = systemFileOps());
ReportFileNames runListExportNames(QStringView sourceName, FileOps& ops = systemFileOps());

// The longest of a report's names, in bytes as the system takes them.
QString longestReportName(const ReportFileNames& names);

// The label and unit pieces of the report summary:
//   L1 L2 L3
//   L4 L5 "  " count of database files L6
//   L7 L8 L9 "  " MiB of fragment pages L10   (L7 is L4)
//   L11 L12 count of fragments
struct SummaryPieces {
  QString L1, L2, L3, L4, L5, L6, L7, L8, L9, L10, L11, L12;
};
SummaryPieces reportSummaryPieces();

}  // namespace fendral
