#pragma once
// Texts the by-sector road writes into the status box and its labels itself.
#include <QString>
#include <QStringList>

namespace fendral {

// " 扫描中。。。请耐心等待", 109 blanks, the notice of the two files in the root
// of drive C, then the request to send them with its contacts.
QString waitingNoticeText(const QString& request);

// The status box when the timer found no source to scan: no sweep ran, so no
// report is made (an old table must not pass for this scan's result).
QString noSourceText();

// The status box when the report folder cannot take the report's files: the
// folder and the system's reason; no sweep ran.
QString reportFolderRefusedText(const QString& folder, const QString& reason);
// The end of a by-sector road that handed batches over: the batches (their
// numbers, "1", "3") whose report files were not written, named where the
// last batch's summary and labels would otherwise pass for the whole scan's.
struct BatchesNotWrittenTexts {
  QString status;  // a line after the status box's text
  QString label3, label4;
};
BatchesNotWrittenTexts batchesNotWrittenTexts(const QStringList& batches);

}  // namespace fendral
