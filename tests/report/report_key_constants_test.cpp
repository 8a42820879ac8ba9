#include "report/report_key_constants.h"
#include "support/captured_warnings.h"
#include "support/temp_fifo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace fendral {
namespace {

// Reads the by-sector set from a settings file holding text, with the warnings it gives.
struct SettingsRun {
  ReportKeyConstants constants;
  QStringList warnings;
};
SettingsRun readFrom(const QByteArray& text, ReportExporter exporter = ReportExporter::BySector) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("fendral.ini"));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  file.close();
  const test::CapturedWarnings warnings;
  SettingsRun run;
  run.constants = readReportKeyConstants(exporter, path);
  run.warnings = warnings.texts();
  return run;
}

bool same(const ReportKeyConstants& a, const ReportKeyConstants& b) {
  auto groups = [](const ReportKeyConstants& k) {
    std::array<int, 8> g{};
    for (int i = 0; i < 4; ++i) g[2 * i] = k.mixGroups[i].start, g[2 * i + 1] = k.mixGroups[i].length;
    return g;
  };
  return a.saltBase == b.saltBase && a.saltRange == b.saltRange && a.maskPositions == b.maskPositions &&
         a.maskLowMultiplier == b.maskLowMultiplier && a.maskLowAddend == b.maskLowAddend &&
         a.maskHighMultiplier == b.maskHighMultiplier && a.maskHighAddend == b.maskHighAddend &&
         groups(a) == groups(b) && a.rowPositions == b.rowPositions && a.rowLowAddend == b.rowLowAddend &&
         a.rowHighAddend == b.rowHighAddend && a.offsetPositions == b.offsetPositions &&
         a.offsetMultipliers == b.offsetMultipliers;
}

TEST(ReportKeyConstants, BuiltInSetsKeepEveryRule) {
  for (ReportExporter e : {ReportExporter::BySector, ReportExporter::ByCluster, ReportExporter::FragmentHeads,
                           ReportExporter::ListExport})
    EXPECT_EQ(reportKeyConstantsFault(defaultReportKeyConstants(e)), std::nullopt) << int(e);
}

TEST(ReportKeyConstants, SetsThatShareConstants) {
  // The fragment-heads set is the by-cluster set but for the row high addend and the offset multipliers.
  ReportKeyConstants heads = defaultReportKeyConstants(ReportExporter::FragmentHeads);
  const ReportKeyConstants& cluster = defaultReportKeyConstants(ReportExporter::ByCluster);
  EXPECT_NE(heads.rowHighAddend, cluster.rowHighAddend);
  for (int i = 0; i < 4; ++i) EXPECT_NE(heads.offsetMultipliers[i], cluster.offsetMultipliers[i]);
  heads.rowHighAddend = cluster.rowHighAddend;
  heads.offsetMultipliers = cluster.offsetMultipliers;
  EXPECT_TRUE(same(heads, cluster));
  // The list set shares the by-sector salt, mask and mix.
  ReportKeyConstants list = defaultReportKeyConstants(ReportExporter::ListExport);
  const ReportKeyConstants& sector = defaultReportKeyConstants(ReportExporter::BySector);
  list.rowPositions = sector.rowPositions;
  list.rowLowAddend = sector.rowLowAddend, list.rowHighAddend = sector.rowHighAddend;
  list.offsetPositions = sector.offsetPositions;
  list.offsetMultipliers = sector.offsetMultipliers;
  EXPECT_TRUE(same(list, sector));
}

TEST(ReportKeyConstants, BrokenSetsAreCaught) {
  const struct {
    const char* what;
    std::function<void(ReportKeyConstants&)> change;
  } cases[] = {
      {"salt base of 10 digits", [](auto& k) { k.saltBase = 9'999'999'999; }},
      {"salt range of 8 digits", [](auto& k) { k.saltRange = 10'000'000; }},
      {"salt range 0", [](auto& k) { k.saltRange = 0; }},
      {"base + range reaching 10^11", [](auto& k) { k.saltBase = 99'999'000'000, k.saltRange = 1'000'000; }},
      {"caption position 12", [](auto& k) { k.maskPositions[1] = 12; }},
      {"mask low key above 255", [](auto& k) { k.maskLowMultiplier = 30; }},
      {"mask high key below the ideographs", [](auto& k) { k.maskHighAddend = 60; }},
      {"mask high key past U+9FA5", [](auto& k) { k.maskHighAddend = 0x9F - 45; }},
      {"mix group past the salt", [](auto& k) { k.mixGroups[2] = {8, 5}; }},
      {"SaltMix reaching 10^15", [](auto& k) { k.mixGroups = {{{1, 6}, {1, 6}, {1, 6}, {1, 6}}}; }},
      {"row position 16", [](auto& k) { k.rowPositions[3] = 16; }},
      {"row low key above 255", [](auto& k) { k.rowLowAddend = 240; }},
      {"row high key past the ideographs", [](auto& k) { k.rowHighAddend = 150; }},
      {"offset position 0", [](auto& k) { k.offsetPositions[0][1] = 0; }},
      {"huge offset multiplier", [](auto& k) { k.offsetMultipliers[2] = 2'000'000'000'000; }},
  };
  for (const auto& c : cases) {
    ReportKeyConstants k = defaultReportKeyConstants(ReportExporter::BySector);
    c.change(k);
    EXPECT_NE(reportKeyConstantsFault(k), std::nullopt) << c.what;
  }
}

TEST(ReportKeyConstants, SettingsFileReplacesSingleConstants) {
  const SettingsRun run = readFrom(
      "[report]\n"
      "sector.saltBase=41000000000\n"
      "sector.mixGroups=\"1,4, 5,3, 2,5, 7,4\"\n"
      "sector.offsetMultipliers=1, 2, 3, 4\n"
      "cluster.saltBase=51000000000\n");
  ReportKeyConstants expected = defaultReportKeyConstants(ReportExporter::BySector);
  expected.saltBase = 41'000'000'000;
  expected.mixGroups = {{{1, 4}, {5, 3}, {2, 5}, {7, 4}}};
  expected.offsetMultipliers = {1, 2, 3, 4};
  EXPECT_TRUE(same(run.constants, expected));
  EXPECT_TRUE(run.warnings.isEmpty()) << run.warnings.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(readFrom("[report]\ncluster.saltBase=51000000000\n", ReportExporter::ByCluster).constants.saltBase,
            51'000'000'000);
}

TEST(ReportKeyConstants, ABrokenReplacementFallsBackToTheBuiltInSet) {
  const QByteArray files[] = {
      "[report]\nsector.saltBase=41000000000\nsector.rowHighAddend=200\n",  // breaks the ideograph rule
      "[report]\nsector.maskPositions=1,2,3\n",                           // three numbers for four
      "[report]\nsector.saltRange=many\n",
      "[report]\nsector.rowLowAddend=4294967357\n",  // would wrap to 61 as an int
  };
  for (const QByteArray& text : files) {
    const SettingsRun run = readFrom(text);
    EXPECT_TRUE(same(run.constants, defaultReportKeyConstants(ReportExporter::BySector))) << text.toStdString();
    EXPECT_EQ(run.warnings.size(), 1) << text.toStdString();
  }
}

// Every key of [report] is a constant of some set, whichever set is read: any
// other is named, with the constant it differs from only in letter case.
TEST(ReportKeyConstants, UnknownEntriesAreNamed) {
  const struct {
    QByteArray key;
    const char* meant;  // nullptr: no constant in other case
  } cases[] = {
      {"sector.saltbase", "sector.saltBase"},
      {"Sector.saltBase", "sector.saltBase"},
      {"CLUSTER.OFFSETMULTIPLIERS", "cluster.offsetMultipliers"},
      {"sector.salt", nullptr},
      {"window.saltBase", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key.toStdString());
    const SettingsRun run = readFrom("[report]\n" + c.key + "=41000000000\n");
    EXPECT_TRUE(same(run.constants, defaultReportKeyConstants(ReportExporter::BySector)));
    ASSERT_EQ(run.warnings.size(), 1);
    EXPECT_TRUE(run.warnings[0].contains(QLatin1String(c.key))) << run.warnings[0].toStdString();
    EXPECT_EQ(run.warnings[0].contains(QLatin1String("differs only in letter case")), c.meant != nullptr)
        << run.warnings[0].toStdString();
    if (c.meant) {
      EXPECT_TRUE(run.warnings[0].contains(QLatin1String(c.meant))) << run.warnings[0].toStdString();
    }
  }
  // A constant of another set is known, though this set does not read it.
  EXPECT_TRUE(readFrom("[report]\nheads.rowHighAddend=87\n").warnings.isEmpty());
}

TEST(ReportKeyConstants, MissingSettingsFileGivesTheBuiltInSet) {
  EXPECT_TRUE(same(readReportKeyConstants(ReportExporter::BySector, QStringLiteral("/nonexistent/fendral.ini")),
                   defaultReportKeyConstants(ReportExporter::BySector)));
}

TEST(ReportKeyConstants, SettingsFileThatIsAFifoGivesTheBuiltInSetWithoutWaiting) {
  const test::TempFifo fifo;
  ASSERT_TRUE(fifo.made());
  const test::CapturedWarnings warnings;
  ReportKeyConstants read;
  EXPECT_TRUE(fifo.callReturns([&] { read = readReportKeyConstants(ReportExporter::BySector, fifo.path()); }));
  EXPECT_TRUE(same(read, defaultReportKeyConstants(ReportExporter::BySector)));
  EXPECT_EQ(warnings.texts().size(), 1);
}

}  // namespace
}  // namespace fendral
