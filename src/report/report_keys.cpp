/*
 * Derives the scrambling keys of one report run and applies them to report text. MakeReportKeys
 * draws a salt and passes it to deriveReportKeys, which takes SaltMask from CaptionTag digits,
 * scrambles the salt text with it, forms SaltMix from digit groups of the salt, and reads RowMask
 * and ColumnOffsets from SaltMix digits. The ReportKeys methods scramble row text with RowMask
 * only, while SaltMask serves the salt text alone.
 */
#include "report/report_keys.h"

#include <chrono>
#include <cmath>
#include <random>

#include "sources/number_texts.h"
#include "sources/text_scrambler.h"

namespace fendral {

namespace {

// A digit group of the salt text read as a whole number.
double groupValue(QStringView saltText, const DigitGroup& group) {
  double value = 0;
  // Reads the group's digits left to right, times 10 at each step: the digits 3 then 4 give 0 * 10
  // + 3 = 3, then 3 * 10 + 4 = 34.
  for (int k = group.start; k < group.start + group.length; ++k) value = value * 10 + digitAt(saltText, k);
  return value;
}

}  // namespace

ReportKeys deriveReportKeys(QStringView CaptionTag, const ReportKeyConstants& k, double ReportSalt) {
  ReportKeys keys;
  keys.ReportSalt = ReportSalt;
  auto tagDigit = [&](int i) { return digitAt(CaptionTag, k.maskPositions[i]); };
  keys.SaltMask.low = static_cast<std::uint8_t>(tagDigit(0) * k.maskLowMultiplier + tagDigit(1) + k.maskLowAddend);
  keys.SaltMask.high = static_cast<std::int16_t>(tagDigit(2) * k.maskHighMultiplier + tagDigit(3) + k.maskHighAddend);

  const QString salt = decimalText(ReportSalt);
  // The salt text uses SaltMask, which needs only CaptionTag and the constants, so a decoder can
  // read the salt back first and then repeat every later step.
  keys.SaltText = s_xor_trans(salt, keys.SaltMask.low, keys.SaltMask.high);

  const std::array<double, 4> g{groupValue(salt, k.mixGroups[0]), groupValue(salt, k.mixGroups[1]),
                                groupValue(salt, k.mixGroups[2]), groupValue(salt, k.mixGroups[3])};
  // The product is a double; the constants check keeps it below 10^15, where doubles still hold
  // whole numbers exactly.
  keys.SaltMix = g[3] * (g[2] + g[1] * g[0]);

  const QString mix = decimalText(keys.SaltMix);
  auto mixDigit = [&](int position) { return digitAt(mix, position); };
  keys.RowMask.low = static_cast<std::uint8_t>(mixDigit(k.rowPositions[0]) + mixDigit(k.rowPositions[1]) + k.rowLowAddend);
  keys.RowMask.high =
      static_cast<std::int16_t>(mixDigit(k.rowPositions[2]) + mixDigit(k.rowPositions[3]) + k.rowHighAddend);
  for (int o = 0; o < 4; ++o)
    keys.ColumnOffsets[o] = mixDigit(k.offsetPositions[o][0]) +
                            mixDigit(k.offsetPositions[o][1]) * static_cast<double>(k.offsetMultipliers[o]);
  return keys;
}

ReportKeys MakeReportKeys(QStringView CaptionTag, const ReportKeyConstants& constants) {
  const auto now = std::chrono::system_clock::now().time_since_epoch().count() ^
                   std::chrono::steady_clock::now().time_since_epoch().count();
  std::mt19937_64 generator(static_cast<std::uint64_t>(now));
  // The top 24 bits scaled by 2^-24 give r in [0, 1) in single-precision steps, so r times
  // saltRange, floored, stays below saltRange.
  const float r = static_cast<float>(generator() >> 40) * 0x1p-24f;  // 0 <= r < 1, single precision
  const double salt = std::floor(static_cast<double>(r) * static_cast<double>(constants.saltRange)) +
                      static_cast<double>(constants.saltBase);
  return deriveReportKeys(CaptionTag, constants, salt);
}

QString ReportKeys::scramble(QStringView text) const { return s_xor_trans(text, RowMask.low, RowMask.high); }

void ReportKeys::appendScrambled(QString& out, QStringView text) const {
  appendXorTrans(out, text, RowMask.low, RowMask.high);
}

void ReportKeys::appendScrambledNumber(QString& out, double value) const {
  const DecimalChars digits = decimalChars(value);
  const qsizetype start = out.size();
  out.resize(start + digits.size);
  // Writes into the grown tail of the buffer: each digit byte becomes one scrambled UTF-16 unit at
  // the same index.
  char16_t* units = reinterpret_cast<char16_t*>(out.data()) + start;
  for (int i = 0; i < digits.size; ++i)
    units[i] = xorUnit(static_cast<unsigned char>(digits.data[i]), RowMask.low, RowMask.high);
}

void ReportKeys::appendScrambledRow(QString& out, std::span<const double> fields) const {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) appendScrambled(out, u" ");
    appendScrambledNumber(out, fields[i]);
  }
  appendScrambled(out, u"\r\n");
}

}  // namespace fendral
