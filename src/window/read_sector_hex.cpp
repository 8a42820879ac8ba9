#include "window/dfgh.h"

namespace fendral {

QString dfgh::ReadSectorHex(const QString&, double) { return QString(1024, QLatin1Char('0')); }

}  // namespace fendral
