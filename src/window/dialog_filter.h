#pragma once
// The open dialog's filter as the window sets it, "description|pattern|..."
// with patterns separated by ';', turned into Qt's "description (patterns);;...",
// the patterns meaning what they mean on Windows ("*.*" is every file).
#include <QString>

namespace fendral {

QString qtFileFilter(const QString& filter);

}  // namespace fendral
