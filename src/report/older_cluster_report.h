#pragma once
// The older by-cluster export of FragTable rows 0 to FragLastRow (ok10_Click):
// keeps the rows that lie within the end sector and whose first sector starts
// a page, reads every page of each again for its link pointers and file ids,
// numbers them in FragSerial and writes FragSaltFile and FragListFile under
// the by-cluster report's names and keys, both or none. Unlike its successor
// it leaves FragEndSector as the scan stored it, examines the page of a
// one-page fragment like any other and writes the PathList scrambled.
#include "report/cluster_pages.h"
#include "report/page32_reader.h"
#include "report/report_core.h"
#include "report/table_passes.h"

namespace fendral {

// The reads of an export of the by-cluster line, each through an access of its
// own so that a sector read for the source list meanwhile neither ends nor
// moves them: first sectors and page 32 from the source text, the pages of
// the fragments from it too, or from the source list's text when it is empty.
struct ClusterExportReads {
  ClusterExportReads(const SystemTree& tree, const TableExportInputs& in);
  Page32Reader sectors;
  Page32Reader pageSource;
  FragmentPageReader pageReader;  // examines the page of a one-page fragment like any other
  FragmentPages pages;
};

TableExportResult runOlderClusterReport(FragTable& table, const TableExportInputs& in, const SystemTree& tree,
                                        ReportHost& host, FileOps& ops = systemFileOps());

}  // namespace fendral
