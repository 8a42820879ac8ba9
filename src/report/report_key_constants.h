#pragma once
// The constant sets from which each exporter derives the keys of one report run.
// They belong to the party that decodes the report files: built-in defaults here,
// replaceable in the optional settings file (section [report]).
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "sources/settings_file.h"

namespace fendral {

// A run of digits in the salt's decimal text: start position (from 1) and length.
struct DigitGroup {
  int start = 1;
  int length = 1;
};

struct ReportKeyConstants {
  // Every salt is saltBase + a whole number below saltRange: 11 digits.
  std::int64_t saltBase = 0;
  std::int64_t saltRange = 0;
  // SaltMask from CaptionTag digits p1 to p4:
  // low = d(p1) * maskLowMultiplier + d(p2) + maskLowAddend,
  // high = d(p3) * maskHighMultiplier + d(p4) + maskHighAddend.
  std::array<int, 4> maskPositions{};
  int maskLowMultiplier = 0, maskLowAddend = 0;
  int maskHighMultiplier = 0, maskHighAddend = 0;
  // SaltMix = G4 * (G3 + G2 * G1), groups of the salt's decimal text.
  std::array<DigitGroup, 4> mixGroups{};
  // RowMask from SaltMix digits q1 to q4: low = d(q1) + d(q2) + rowLowAddend,
  // high = d(q3) + d(q4) + rowHighAddend.
  std::array<int, 4> rowPositions{};
  int rowLowAddend = 0, rowHighAddend = 0;
  // ColumnOffsets: Ok = d(offsetPositions[k][0]) + d(offsetPositions[k][1]) * offsetMultipliers[k].
  std::array<std::array<int, 2>, 4> offsetPositions{};
  std::array<std::int64_t, 4> offsetMultipliers{};
};

// Whose constants: each exporter has its own set; some share one.
enum class ReportExporter {
  BySector,       // ok102022_Click
  ByCluster,      // ok102022CU_Click and ok10_Click
  FragmentHeads,  // AnalyzeFragmentHeads: the by-cluster set but for rowHighAddend and the offset multipliers
  ListExport,     // ok1_Click and ok_Click: the by-sector salt, mask and mix, its own row mask and offsets
};

// The built-in set of an exporter.
const ReportKeyConstants& defaultReportKeyConstants(ReportExporter exporter);

// Why a set breaks the rules every report relies on, or nothing when it keeps
// them: 11-digit salts; SaltMask (for any CaptionTag) and RowMask (for any salt)
// with both keys in 0 to 255 and the scrambled digits, blank, "-", CR and LF
// among the CJK Unified Ideographs U+4E00 to U+9FA5 (two bytes each in code page
// 936); SaltMix below 10^15; offsets whole and small enough to add exactly.
std::optional<QString> reportKeyConstantsFault(const ReportKeyConstants& constants);

// The section of the settings file that holds the constants.
inline constexpr QLatin1String kReportSettingsSection{"report"};

// The set of an exporter as the settings file at iniPath gives it: keys
// "<set>.<constant>" in section [report] replace single constants of the default
// (sets: sector, cluster, heads, list). A set that an entry breaks falls back to
// the default whole, with a warning on stderr. A key of the section that is no
// constant of a set is said on stderr too.
ReportKeyConstants readReportKeyConstants(ReportExporter exporter, const QString& iniPath);
// The same from the [report] section read once for every set; its keys that are
// no constant are not said here.
ReportKeyConstants readReportKeyConstants(ReportExporter exporter, const SettingsSection& report);

// The set the program uses: read from the settings file once, on first use.
const ReportKeyConstants& reportKeyConstants(ReportExporter exporter);

}  // namespace fendral
