#pragma once
// The older exports the window still carries beside its reports; nothing in
// the window calls them. ok10_Click and AnalyzeFragmentHeads export FragTable
// rows 0 to FragLastRow as the by-cluster road once did, ok1_Click as the
// by-sector road once did, and ok_Click the rows of the run list aserty.
namespace fendral {

class dfgh;
struct TableExportInputs;
struct TableExportResult;

class OlderExporters {
 public:
  explicit OlderExporters(dfgh& w);

  void ok10_Click();
  void AnalyzeFragmentHeads();
  void ok1_Click();
  void ok_Click();

 private:
  // The boxes an export of the table works on, as they stand when it starts.
  TableExportInputs tableInputs() const;
  // The start texts of the by-cluster line: the status box and the scan bar.
  void showClusterExportStart();
  // Text35 after an export of the by-cluster line.
  void showMaxLastPage(const TableExportResult& result);

  dfgh& w_;
};

}  // namespace fendral
