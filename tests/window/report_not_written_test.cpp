// Report files that cannot be written, on every road that writes them: the
// status box and both labels say so, and nothing names a file that is not there.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/report_batch.h"
#include "report/report_names.h"
#include "report/report_texts.h"
#include "scan/frag_table.h"
#include "support/road_reports.h"
#include "window/road_window.h"
#include "window/sector_road/sector_road.h"

namespace fendral {
namespace {

// What the window shows after a report whose files were not written.
struct Shown {
  QString status, label3, label4;
};

class ReportNotWrittenTest : public test::FragmentedImageRoad {
 protected:
  // Every name the road's reports can carry, as the status box shows them.
  QStringList reportNames() const {
    QStringList names;
    const auto add = [&](const ReportFileNames& n) { names << n.FragListFile << n.FragListFileCu8 << n.FragSaltFile; };
    add(byClusterReportNames(MakeSourceName(w.Text3.text()), w.Text33.text()));
    for (const QString& batch : {QStringLiteral("0"), QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 3")})
      add(bySectorReportNames(w.variant(), batch, w.Text50.text(), MakeSourceName(w.Text3.text()), w.Text33.text()));
    names.removeAll(QString());
    return names;
  }
  // The names in the status box that name no file in the folder of drive C, one a line.
  std::string namedButMissing(const QString& status) const {
    QStringList missing;
    for (const QString& name : reportNames())
      if (status.contains(name) && !QFile::exists(reportFilePath(name))) missing << name;
    return missing.join(QLatin1Char('\n')).toStdString();
  }
};

TEST_F(ReportNotWrittenTest, NoRoadClaimsFilesItCouldNotWrite) {
  enum class Road { Sector, Cluster };
  const struct {
    const char* name;
    Road road;
    int limit;            // the by-sector road's batch limit: a batch is limit + 2 rows of the 8 placed
    const char* held;     // the batch whose key file's name a folder holds; nullptr: drive C's folder goes missing
    int notWritten;       // reports whose files were not written
    bool lastNotWritten;  // the road's last report among them
    const char* named;    // the batches the end of a road with hand-overs names; nullptr: one report
  } cases[] = {
      {"by-cluster road", Road::Cluster, FRAG_BATCH_LIMIT, nullptr, 1, true, nullptr},
      {"by-sector road, its one report", Road::Sector, FRAG_BATCH_LIMIT, nullptr, 1, true, nullptr},
      {"by-sector road, key file's name held", Road::Sector, FRAG_BATCH_LIMIT, "0", 1, true, nullptr},
      {"two hand-overs during the scan, none left", Road::Sector, 2, nullptr, 2, true, "1、2"},
      {"two hand-overs, the rows left as a third batch", Road::Sector, 1, nullptr, 3, true, "1、2、3"},
      {"the first hand-over only", Road::Sector, 1, " 1", 1, false, "1"},
      {"the second hand-over only", Road::Sector, 1, " 2", 1, false, "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDriveC drive;
    chooseImage(image->path());
    w.sectorRoad->fragBatchLimit = c.limit;
    if (c.held) {
      ASSERT_TRUE(QDir().mkpath(test::roadReportPaths(w, QString::fromLatin1(c.held)).FragSaltFile));
    }
    // What a report that could not write left, seen at the next yield or at the road's end.
    std::vector<Shown> shown;
    int messages = 0;
    w.showMessage = [&](const QString&, const QString&) { ++messages; };
    const auto look = [&] {
      if (static_cast<int>(shown.size()) < messages)
        shown.push_back({w.Text7.text(), w.Label3.text(), w.Label4.text()});
    };
    // A folder that goes once the sweep runs: its check found it there.
    const QString gone = QDir(drive.path()).filePath(QStringLiteral("no such folder"));
    onYield([] { return true; },
            [&] {
              if (!c.held) drive.pointAt(gone);
              look();
              return false;
            });
    if (c.road == Road::Cluster) {
      w.Text11.setText(QStringLiteral("0"));
      w.Command8.click();
      w.tu.tick();
    } else {
      w.Command800.click();
      w.raw.tick();
    }
    look();
    w.Yield.setTestHook(nullptr);
    w.sectorRoad->fragBatchLimit = FRAG_BATCH_LIMIT;

    EXPECT_EQ(messages, c.notWritten);
    ASSERT_EQ(static_cast<int>(shown.size()), c.notWritten);
    for (const Shown& s : shown) {
      EXPECT_TRUE(s.status.startsWith(QStringLiteral("报告文件没有写成"))) << s.status.toStdString();
      EXPECT_FALSE(s.status.contains(summaryHeadText(reportSummaryPieces()))) << s.status.toStdString();
      EXPECT_TRUE(s.status.contains(QStringLiteral("碎片总数："))) << s.status.toStdString();  // the counts stay
      EXPECT_EQ(namedButMissing(s.status), "");
      // The last one is seen at the road's end, where the labels may name the batches.
      EXPECT_TRUE(s.label3.startsWith(QStringLiteral("扫描分析报告")) && s.label3.endsWith(QStringLiteral("没有写入")))
          << s.label3.toStdString();
      EXPECT_TRUE(s.label4.startsWith(QStringLiteral("碎片分析报告")) && s.label4.endsWith(QStringLiteral("没有写入")))
          << s.label4.toStdString();
    }
    // At the end, too, the status box names only files that are there.
    EXPECT_EQ(namedButMissing(w.Text7.text()), "") << w.Text7.text().toStdString();
    if (c.lastNotWritten) {
      EXPECT_TRUE(w.Text7.text().startsWith(QStringLiteral("报告文件没有写成"))) << w.Text7.text().toStdString();
    }
    // Neither the last summary nor "100%" may pass for the whole scan's.
    EXPECT_FALSE(w.Label3.text().contains(QStringLiteral("100%"))) << w.Label3.text().toStdString();
    EXPECT_FALSE(w.Label4.text().contains(QStringLiteral("100%"))) << w.Label4.text().toStdString();
    if (c.named) {
      const QString named = QStringLiteral("第 ") + QString::fromUtf8(c.named) + QStringLiteral(" 批");
      EXPECT_TRUE(w.Text7.text().endsWith(QStringLiteral("\r\n") + named +
                                          QStringLiteral("的报告文件没有写入，这些批的碎片不在报告中")))
          << w.Text7.text().toStdString();
      EXPECT_EQ(w.Label3.text(), QStringLiteral("扫描分析报告") + named + QStringLiteral("没有写入"));
      EXPECT_EQ(w.Label4.text(), QStringLiteral("碎片分析报告") + named + QStringLiteral("没有写入"));
    } else {
      EXPECT_EQ(w.Label4.text(), QStringLiteral("碎片分析报告没有写入"));
    }
    test::expectRunState(w, test::kIdle);
  }
}

}  // namespace
}  // namespace fendral
