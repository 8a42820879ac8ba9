// The number texts and row scrambling of a report batch: 600,001 rows of eleven
// whole numbers, scrambled token by token, then the whole list text encoded
// for code page 936 as the report writes it.
#include <QStringEncoder>

#include <chrono>
#include <cstdio>

#include "report/report_keys.h"
#include "sources/number_texts.h"

using namespace fendral;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  constexpr int kRows = 600'001;
  const ReportKeys keys = MakeReportKeys(u"12345678901", defaultReportKeyConstants(ReportExporter::BySector));

  auto start = std::chrono::steady_clock::now();
  std::size_t chars = 0;
  for (int i = 0; i < kRows; ++i)
    for (int f = 0; f < 11; ++f) chars += decimalChars(1953525120.0 + i * 16 + f).size;
  const double decimalSeconds = secondsSince(start);

  start = std::chrono::steady_clock::now();
  QString list;
  QString row;
  for (int i = 0; i < kRows; ++i) {
    const double first = i * 3.0, sector = 1953525120.0 - i * 17.0;
    const double fields[] = {first + keys.ColumnOffsets[0], first + 7 + keys.ColumnOffsets[1],
                             sector + keys.ColumnOffsets[2], sector + 128 + keys.ColumnOffsets[3],
                             -1, first + 6, double(i), 1, first + 8, 7, 117575457};
    row.clear();
    keys.appendScrambledRow(row, fields);
    list += row;
    list += QLatin1String("\r\n");  // the print's own line end
  }
  const double rowSeconds = secondsSince(start);

  start = std::chrono::steady_clock::now();
  QStringEncoder gbk("GBK");
  const QByteArray bytes = gbk(list);
  const double encodeSeconds = secondsSince(start);

  std::printf("decimal texts: %d x 11 numbers in %.3f s (%zu characters)\n", kRows, decimalSeconds, chars);
  std::printf("scrambled rows: %d in %.3f s, %lld units\n", kRows, rowSeconds, static_cast<long long>(list.size()));
  std::printf("code page 936: %lld bytes in %.3f s\n", static_cast<long long>(bytes.size()), encodeSeconds);
  std::printf("total: %.3f s\n", decimalSeconds + rowSeconds + encodeSeconds);
  return 0;
}
