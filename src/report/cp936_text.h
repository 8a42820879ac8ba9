#pragma once
// Report text in code page 936: every print of a report is its text followed by
// CR LF; the files are built in memory and written whole (report_batch.h). A
// print whose bytes cannot be had throws std::bad_alloc.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringEncoder>
#include <QStringView>

namespace fendral {

// Bytes of one report file as code page 936 (GBK, as Windows converts it: an
// unmappable character or a lone surrogate becomes "?", also one that the
// converter would drop, such as U+200B or U+FEFF).
class Cp936Text {
 public:
  Cp936Text();
  // Appends text converted, then CR LF: one print to the file.
  void print(QStringView text);
  // Appends text converted, without a line end: a piece of a longer print.
  void append(QStringView text);
  const QByteArray& bytes() const { return bytes_; }
  qsizetype size() const { return bytes_.size(); }

 private:
  void put(QStringView text, bool lineEnd);
  // The text as the converter gives it, then CR LF when lineEnd.
  void convert(QStringView text, bool lineEnd);

  QStringEncoder encoder_;
  QByteArray bytes_;
};

}  // namespace fendral
