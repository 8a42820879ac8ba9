// ok1_Click and ok_Click: the exports of the fragment table and of the run
// list wired to the boxes and the list they read.
#include "report/older_sector_report.h"
#include "report/run_list_report.h"
#include "window/dfgh.h"
#include "window/older_exporters/older_exporters.h"
#include "window/road_guard.h"
#include "window/window_report_host.h"

namespace fendral {

void OlderExporters::ok1_Click() {
  if (w_.roadRunning) return;
  RoadGuard guard(w_.roadRunning);  // a scan started during a yield would fill the table walked
  w_.disk.CloseDisk();
  WindowReportHost host(w_);
  TableExportResult result;
  reportWithinMemory(w_, result,
                     [&] { result = runOlderSectorReport(*w_.frags, tableInputs(), w_.tree(), host, *w_.fileOps); });
  endReport(w_, result, result.pathsListed);
}

void OlderExporters::ok_Click() {
  if (w_.roadRunning) return;
  RoadGuard guard(w_.roadRunning);
  WindowReportHost host(w_);
  // The list's rows are copied first: as many as a lister found.
  RunListExportResult result;
  reportWithinMemory(w_, result, [&] {
    RunListExportInputs in;
    in.variant = w_.variant();
    in.CaptionTag = w_.CaptionTag;
    in.sourceText = w_.Text3.text();
    in.rows.reserve(w_.aserty.rows().size());
    for (const ListRow& item : w_.aserty.rows())
      in.rows.push_back({item.text, item.subItems.value(0), item.subItems.value(1), item.subItems.value(2)});
    result = runRunListReport(in, w_.tree(), host, *w_.fileOps);
  });
  endReport(w_, result, result.pathsListed, SectorBoxes::Leave);  // it changes nothing else at its end
}

}  // namespace fendral
