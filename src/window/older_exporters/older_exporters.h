#pragma once
// The older exports the window still carries beside its reports; nothing in
// the window calls them. ok10_Click and AnalyzeFragmentHeads export FragTable
// rows 0 to FragLastRow as the by-cluster road once did, ok1_Click as the
// by-sector road once did, and ok_Click the rows of the run list aserty.
#include <cstdint>

namespace fendral {

class dfgh;
class ReportHost;
struct ReportResult;
struct TableExportInputs;
struct TableExportResult;

// Marks a road as running while an export runs, so that a scan button pressed
// during its yields does not fill the table it walks; as it was afterwards.
class ExportGuard {
 public:
  explicit ExportGuard(bool& running) : running_(running), was_(running) { running_ = true; }
  ~ExportGuard() { running_ = was_; }
  ExportGuard(const ExportGuard&) = delete;
  ExportGuard& operator=(const ExportGuard&) = delete;

 private:
  bool& running_;
  bool was_;
};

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
  // The status box of an export that a closing window stopped.
  void tellCutShort(const ReportResult& result);
  // The variants whose path reader marks the parked box Text48.
  void markPathsRead(std::int64_t pathsListed);

  dfgh& w_;
};

}  // namespace fendral
