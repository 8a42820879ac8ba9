/*
 * Holds four built-in sets of key constants, one per report exporter, and checks a set against the
 * ranges the scrambling needs. It also reads overrides from the [report] settings section as
 * "<set>.<name>" keys, parsed through the kConstantEntries table into a copy of the defaults. The
 * finished set is checked whole, and any fault sends the whole set back to its defaults with a
 * warning. reportKeyConstants reads the settings once and caches all four sets, while
 * defaultReportKeyConstants gives them unchanged.
 */
#include "report/report_key_constants.h"

#include <QStringList>
#include <QtDebug>

#include <cmath>
#include <vector>

#include "sources/number_texts.h"
#include "sources/text_scrambler.h"

namespace fendral {

namespace {

ReportKeyConstants bySectorDefaults() {
  ReportKeyConstants k;
  k.saltBase = 37'205'184'960;
  k.saltRange = 8'388'607;
  k.maskPositions = {2, 9, 5, 11};
  k.maskLowMultiplier = 13, k.maskLowAddend = 27;    // low 27 to 153
  k.maskHighMultiplier = 4, k.maskHighAddend = 91;   // high 0x5B to 0x88
  k.mixGroups = {{{3, 3}, {6, 4}, {1, 5}, {7, 5}}};  // SaltMix below 1.01e12
  k.rowPositions = {5, 2, 8, 3};
  k.rowLowAddend = 61, k.rowHighAddend = 99;         // low 61 to 79, high 0x63 to 0x75
  k.offsetPositions = {{{1, 4}, {6, 2}, {9, 3}, {7, 10}}};
  k.offsetMultipliers = {997, 7'919, 104'729, 1'299'709};
  return k;
}

ReportKeyConstants byClusterDefaults() {
  ReportKeyConstants k;
  k.saltBase = 52'631'578'947;
  k.saltRange = 9'699'690;
  k.maskPositions = {7, 3, 10, 1};
  k.maskLowMultiplier = 11, k.maskLowAddend = 44;    // low 44 to 152
  k.maskHighMultiplier = 5, k.maskHighAddend = 83;   // high 0x53 to 0x89
  k.mixGroups = {{{2, 4}, {5, 3}, {8, 4}, {1, 4}}};  // SaltMix below 1.001e11
  k.rowPositions = {3, 7, 1, 6};
  k.rowLowAddend = 150, k.rowHighAddend = 112;       // low 150 to 168, high 0x70 to 0x82
  k.offsetPositions = {{{2, 5}, {4, 8}, {1, 9}, {3, 6}}};
  k.offsetMultipliers = {613, 4'091, 30'011, 700'001};
  return k;
}

ReportKeyConstants fragmentHeadsDefaults() {
  // Because this starts from byClusterDefaults, a change there also changes the heads set, except
  // for the two fields set below.
  ReportKeyConstants k = byClusterDefaults();
  k.rowHighAddend = 87;  // high 0x57 to 0x69
  k.offsetMultipliers = {887, 6'151, 49'999, 524'287};
  return k;
}

ReportKeyConstants listExportDefaults() {
  // Starts from the by-sector set, so the two sets keep the same salt, mask and mix constants and
  // differ only in their row and offset constants.
  ReportKeyConstants k = bySectorDefaults();
  k.rowPositions = {6, 1, 4, 9};
  k.rowLowAddend = 18, k.rowHighAddend = 128;  // low 18 to 36, high 0x80 to 0x92
  k.offsetPositions = {{{3, 8}, {5, 1}, {2, 7}, {9, 4}}};
  k.offsetMultipliers = {353, 2'909, 65'537, 999'983};
  return k;
}

constexpr int kSaltDigits = 11;
constexpr int kMixDigitsMax = 15;  // SaltMix below 10^15
constexpr char16_t kIdeographFirst = 0x4E00;
constexpr char16_t kIdeographLast = 0x9FA5;

// Every value a*x + y + addend takes for digits x and y.
std::vector<int> keyValues(int multiplier, int addend) {
  std::vector<int> values;
  for (int x = 0; x <= 9; ++x)
    for (int y = 0; y <= 9; ++y) values.push_back(x * multiplier + y + addend);
  return values;
}

// Why some pair of the key values would not put every plain character among the ideographs.
std::optional<QString> keyPairFault(const char* role, const std::vector<int>& lows,
                                    const std::vector<int>& highs, QStringView plain) {
  // The ranges are checked before any pairing because the casts to uint8_t and int16_t below would
  // turn an out-of-range key into a different one.
  for (int low : lows)
    if (low < 0 || low > 255) return QStringLiteral("%1 low key %2 outside 0 to 255").arg(QLatin1String(role)).arg(low);
  for (int high : highs)
    if (high < 0 || high > 255) return QStringLiteral("%1 high key %2 outside 0 to 255").arg(QLatin1String(role)).arg(high);
  // Every pair is tried with every plain character, so one bad combination rejects the set. For
  // the mask keys that is 100 x 100 x 10 = 100,000 checks.
  for (int low : lows)
    for (int high : highs)
      for (QChar c : plain) {
        const char16_t unit = xorUnit(c.unicode(), static_cast<std::uint8_t>(low), static_cast<std::int16_t>(high));
        if (unit < kIdeographFirst || unit > kIdeographLast)
          return QStringLiteral("%1 keys %2, %3 scramble code %4 to U+%5, no CJK ideograph")
              .arg(QLatin1String(role)).arg(low).arg(high).arg(c.unicode())
              .arg(unsigned(unit), 4, 16, QLatin1Char('0'));
      }
  return std::nullopt;
}

bool within(int position, int last) { return position >= 1 && position <= last; }

}  // namespace

const ReportKeyConstants& defaultReportKeyConstants(ReportExporter exporter) {
  static const std::array<ReportKeyConstants, 4> sets{bySectorDefaults(), byClusterDefaults(),
                                                      fragmentHeadsDefaults(), listExportDefaults()};
  // Indexing by the enumerator's value needs the array in the enumerators' order: BySector,
  // ByCluster, FragmentHeads, ListExport.
  return sets[static_cast<int>(exporter)];
}

std::optional<QString> reportKeyConstantsFault(const ReportKeyConstants& k) {
  // The checks run in field order, and only the first fault found is returned.
  if (k.saltBase < 10'000'000'000 || k.saltBase > 99'999'999'999) return QStringLiteral("salt base has not 11 digits");
  if (k.saltRange < 1 || k.saltRange > 9'999'999) return QStringLiteral("salt range not 1 to 9999999");
  // Worked example for by-sector: 37,205,184,960 + 8,388,607 = 37,213,573,567, which still has 11
  // digits.
  if (k.saltBase + k.saltRange >= 100'000'000'000) return QStringLiteral("salt base + range reaches 10^11");
  for (int p : k.maskPositions)
    if (!within(p, kSaltDigits)) return QStringLiteral("mask position %1 not 1 to 11").arg(p);
  if (auto fault = keyPairFault("SaltMask", keyValues(k.maskLowMultiplier, k.maskLowAddend),
                                keyValues(k.maskHighMultiplier, k.maskHighAddend), u"0123456789"))
    return fault;
  std::array<double, 4> groupMax{};
  for (int g = 0; g < 4; ++g) {
    const DigitGroup& group = k.mixGroups[g];
    if (group.start < 1 || group.length < 1 || group.start + group.length - 1 > kSaltDigits)
      return QStringLiteral("mix group %1 outside the 11 salt digits").arg(g + 1);
    // A group of length n contributes at most 10^n - 1.
    groupMax[g] = std::pow(10.0, group.length) - 1;
  }
  // Worked example for the by-sector lengths 3, 4, 5, 5: 99,999 x (99,999 + 9,999 x 999) = 99,999
  // x 10,089,000, about 1.0089e12, well under 10^15.
  const double mixMax = groupMax[3] * (groupMax[2] + groupMax[1] * groupMax[0]);  // any salt's bound
  if (mixMax >= 1e15) return QStringLiteral("SaltMix can reach 10^15");
  for (int p : k.rowPositions)
    if (!within(p, kMixDigitsMax)) return QStringLiteral("row position %1 not 1 to 15").arg(p);
  // The row keys are plain addends (multiplier 1), and their plain text adds space, minus, CR and
  // LF to the ten digits.
  if (auto fault = keyPairFault("RowMask", keyValues(1, k.rowLowAddend), keyValues(1, k.rowHighAddend),
                                u"0123456789 -\r\n"))
    return fault;
  for (const auto& pair : k.offsetPositions)
    for (int p : pair)
      if (!within(p, kMixDigitsMax)) return QStringLiteral("offset position %1 not 1 to 15").arg(p);
  // Parsing lets multipliers reach 10^15, but this narrower 10^12 check is the one that decides.
  for (std::int64_t m : k.offsetMultipliers)
    if (m < -1'000'000'000'000 || m > 1'000'000'000'000) return QStringLiteral("offset multiplier beyond 10^12");
  return std::nullopt;
}

namespace {

const char* setName(ReportExporter exporter) {
  switch (exporter) {
    case ReportExporter::BySector: return "sector";
    case ReportExporter::ByCluster: return "cluster";
    case ReportExporter::FragmentHeads: return "heads";
    case ReportExporter::ListExport: return "list";
  }
  // Reached only for a value outside the four enumerators, and the key prefix then becomes a bare
  // ".".
  return "";
}

using Numbers = std::vector<std::int64_t>;

// The whole numbers of one entry ("3, 5, 7, 9"): nothing unless it holds count of
// them, each within the bound.
std::optional<Numbers> wholeNumbers(const QString& text, int count, double bound) {
  // Splits on commas only. Each part goes to strictNumber unchanged, so whether spaces around a
  // number pass depends on that function.
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != count) return std::nullopt;
  Numbers numbers;
  for (const QString& part : parts) {
    const std::optional<double> n = strictNumber(part);
    // Rejects fractions and magnitudes beyond the bound. For example, 2.5 fails the trunc test,
    // and 2000000 fails for a kSmallBound entry.
    if (!n || *n != std::trunc(*n) || std::fabs(*n) > bound) return std::nullopt;
    numbers.push_back(static_cast<std::int64_t>(*n));
  }
  return numbers;
}

int toInt(std::int64_t n) { return static_cast<int>(n); }  // within the bound of 10^6

// A constant as [report] gives it, "<set>.<name>": count whole numbers, each
// within bound, and where they go.
struct ConstantEntry {
  const char* name;
  int count;
  double bound;
  void (*apply)(ReportKeyConstants& k, const Numbers& n);
};

constexpr double kSmallBound = 1e6;
// Entries are applied in this order, and each one replaces only its own fields, leaving the rest
// at their defaults.
const ConstantEntry kConstantEntries[] = {
    {"saltBase", 1, 1e15, [](ReportKeyConstants& k, const Numbers& n) { k.saltBase = n[0]; }},
    {"saltRange", 1, 1e15, [](ReportKeyConstants& k, const Numbers& n) { k.saltRange = n[0]; }},
    {"maskPositions", 4, kSmallBound,
     [](ReportKeyConstants& k, const Numbers& n) {
       for (int i = 0; i < 4; ++i) k.maskPositions[i] = toInt(n[i]);
     }},
    {"maskLowMultiplier", 1, kSmallBound,
     [](ReportKeyConstants& k, const Numbers& n) { k.maskLowMultiplier = toInt(n[0]); }},
    {"maskLowAddend", 1, kSmallBound, [](ReportKeyConstants& k, const Numbers& n) { k.maskLowAddend = toInt(n[0]); }},
    {"maskHighMultiplier", 1, kSmallBound,
     [](ReportKeyConstants& k, const Numbers& n) { k.maskHighMultiplier = toInt(n[0]); }},
    {"maskHighAddend", 1, kSmallBound, [](ReportKeyConstants& k, const Numbers& n) { k.maskHighAddend = toInt(n[0]); }},
    {"mixGroups", 8, kSmallBound,  // start, length of G1, then of G2 ...
     [](ReportKeyConstants& k, const Numbers& n) {
       for (int g = 0; g < 4; ++g) k.mixGroups[g] = {toInt(n[2 * g]), toInt(n[2 * g + 1])};
     }},
    {"rowPositions", 4, kSmallBound,
     [](ReportKeyConstants& k, const Numbers& n) {
       for (int i = 0; i < 4; ++i) k.rowPositions[i] = toInt(n[i]);
     }},
    {"rowLowAddend", 1, kSmallBound, [](ReportKeyConstants& k, const Numbers& n) { k.rowLowAddend = toInt(n[0]); }},
    {"rowHighAddend", 1, kSmallBound, [](ReportKeyConstants& k, const Numbers& n) { k.rowHighAddend = toInt(n[0]); }},
    {"offsetPositions", 8, kSmallBound,  // the two positions of O1, then of O2 ...
     [](ReportKeyConstants& k, const Numbers& n) {
       // i / 2 picks the offset and i % 2 picks its first or second position. For example, n[3] is
       // the second position of O2.
       for (int i = 0; i < 8; ++i) k.offsetPositions[i / 2][i % 2] = toInt(n[i]);
     }},
    {"offsetMultipliers", 4, 1e15,
     [](ReportKeyConstants& k, const Numbers& n) {
       for (int i = 0; i < 4; ++i) k.offsetMultipliers[i] = n[i];
     }},
};

constexpr ReportExporter kExporters[] = {ReportExporter::BySector, ReportExporter::ByCluster,
                                         ReportExporter::FragmentHeads, ReportExporter::ListExport};

QString keyPrefix(ReportExporter exporter) { return QLatin1String(setName(exporter)) + QLatin1Char('.'); }

// Every key of [report] is a constant of a set; any other is said.
void warnUnknownReportKeys(const SettingsSection& report) {
  // The known keys are every entry name under each of the four set prefixes: 4 x 13 = 52 names.
  QStringList known;
  for (ReportExporter exporter : kExporters)
    for (const ConstantEntry& e : kConstantEntries) known << keyPrefix(exporter) + QLatin1String(e.name);
  report.warnUnknownKeys(known);
}

}  // namespace

ReportKeyConstants readReportKeyConstants(ReportExporter exporter, const QString& iniPath) {
  const SettingsSection report(kReportSettingsSection, iniPath);
  // This overload reads the given file on every call instead of the cached section, so it warns
  // about unknown keys itself.
  warnUnknownReportKeys(report);
  return readReportKeyConstants(exporter, report);
}

ReportKeyConstants readReportKeyConstants(ReportExporter exporter, const SettingsSection& settings) {
  const ReportKeyConstants& defaults = defaultReportKeyConstants(exporter);
  ReportKeyConstants k = defaults;
  std::optional<QString> fault;
  for (const ConstantEntry& e : kConstantEntries) {
    const QString key = keyPrefix(exporter) + QLatin1String(e.name);
    if (!settings.contains(key)) continue;
    const std::optional<QString> text = settings.value(key);
    const std::optional<Numbers> numbers = text ? wholeNumbers(*text, e.count, e.bound) : std::nullopt;
    // A missing value or a wrong count stops the loop at this key. Later entries are not read,
    // because the whole set is discarded anyway.
    if (!numbers) {
      fault = QStringLiteral("%1 needs %2 whole number(s) up to %3").arg(key).arg(e.count).arg(e.bound);
      break;
    }
    e.apply(k, *numbers);
  }
  // The range checks run only on the merged set, so overrides that are valid only together, such
  // as a new saltBase with a new saltRange, can pass.
  if (!fault) fault = reportKeyConstantsFault(k);
  if (fault) {
    qWarning().noquote() << QStringLiteral("%1: [report] %2: %3; the built-in %2 keys are used")
                                .arg(settings.path(), QLatin1String(setName(exporter)), *fault);
    // On any fault the whole set reverts, not just the key that was at fault.
    return defaults;
  }
  return k;
}

const ReportKeyConstants& reportKeyConstants(ReportExporter exporter) {
  // The lambda runs once, on the first call for any exporter. The settings are read then, and
  // later edits to them are not seen.
  static const std::array<ReportKeyConstants, 4> sets = [] {
    const SettingsSection settings(kReportSettingsSection);
    warnUnknownReportKeys(settings);
    // Each set reads its own prefixed keys from the one section, listed in the enumerators' order
    // as the index below needs.
    return std::array<ReportKeyConstants, 4>{readReportKeyConstants(ReportExporter::BySector, settings),
                                             readReportKeyConstants(ReportExporter::ByCluster, settings),
                                             readReportKeyConstants(ReportExporter::FragmentHeads, settings),
                                             readReportKeyConstants(ReportExporter::ListExport, settings)};
  }();
  return sets[static_cast<int>(exporter)];
}

}  // namespace fendral
