#include "report/report_files.h"

#include "sources/posix/drive_roots.h"

namespace fendral {

Cp936Text::Cp936Text() : encoder_("GBK") {}

void Cp936Text::print(QStringView text) { put(text, true); }

void Cp936Text::append(QStringView text) { put(text, false); }

void Cp936Text::put(QStringView text, bool lineEnd) {
  // The encoder would hold a high surrogate at the end of the text back for the
  // next call and write it after this print's CR LF, or never; each piece is
  // converted on its own, so it is an unpaired unit here.
  const bool unpairedAtEnd = !text.isEmpty() && text.back().isHighSurrogate();
  if (unpairedAtEnd) text.chop(1);
  const qsizetype at = bytes_.size();
  const qsizetype room = encoder_.requiredSpace(text.size()) + 3;
  if (bytes_.capacity() < at + room) bytes_.reserve(std::max(2 * bytes_.capacity(), at + room));
  bytes_.resize(at + room);
  char* end = encoder_.appendToBuffer(bytes_.data() + at, text);
  if (unpairedAtEnd) *end++ = '?';
  if (lineEnd) {
    *end++ = '\r';
    *end++ = '\n';
  }
  bytes_.resize(end - bytes_.constData());
}

QString reportFilePath(const QString& name) { return driveFilePath(name); }

}  // namespace fendral
