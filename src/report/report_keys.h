#pragma once
// The keys of one report run: a random 11-digit salt and the masks and offsets
// derived from it and from CaptionTag. Every number, blank and line end of a
// report row is scrambled with them.
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <span>

#include "report/report_key_constants.h"

namespace fendral {

struct KeyPair {
  std::uint8_t low = 0;
  std::int16_t high = 0;
};

struct ReportKeys {
  double ReportSalt = 0;  // 11 digits, drawn per report call
  QString SaltText;       // decimal text of ReportSalt scrambled under SaltMask: 11 characters
  KeyPair SaltMask;       // from CaptionTag alone
  double SaltMix = 0;     // from four digit groups of the salt
  KeyPair RowMask;        // from digits of SaltMix
  std::array<double, 4> ColumnOffsets{};  // O1 to O4: added to First, Last, Start and End

  // Row scrambling: s_xor_trans(text, RowMask). Scrambling pieces one by one and
  // joining them is the same as scrambling the joined text.
  QString scramble(QStringView text) const;
  void appendScrambled(QString& out, QStringView text) const;
  // The decimal text of value, scrambled, appended without a temporary text.
  void appendScrambledNumber(QString& out, double value) const;
  // One report row: every field's decimal text, a scrambled blank between two
  // fields and a scrambled CR LF after the last.
  void appendScrambledRow(QString& out, std::span<const double> fields) const;
};

// The keys of one report run: draws ReportSalt from a generator seeded from the
// clock at this call, then derives the rest.
ReportKeys MakeReportKeys(QStringView CaptionTag, const ReportKeyConstants& constants);

// The keys that a given salt gives; the same steps whoever decodes the report repeats.
ReportKeys deriveReportKeys(QStringView CaptionTag, const ReportKeyConstants& constants, double ReportSalt);

}  // namespace fendral
