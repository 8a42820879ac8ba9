#pragma once
// The open dialog's filter as the window sets it, "description|pattern|..."
// with patterns separated by ';', turned into Qt's "description (patterns);;...".
#include <QString>

namespace fendral {

QString qtFileFilter(const QString& filter);

}  // namespace fendral
