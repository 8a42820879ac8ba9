#include "support/temp_drive_c.h"

namespace fendral::test {

TempDriveC::TempDriveC()
    : wasSet_(qEnvironmentVariableIsSet("FENDRAL_DRIVE_C")), saved_(qgetenv("FENDRAL_DRIVE_C")) {
  pointAt(dir_.path());
}

TempDriveC::~TempDriveC() {
  if (wasSet_)
    qputenv("FENDRAL_DRIVE_C", saved_);
  else
    qunsetenv("FENDRAL_DRIVE_C");
}

void TempDriveC::pointAt(const QString& folder) {
  folder_ = folder;
  qputenv("FENDRAL_DRIVE_C", folder.toUtf8());
}

}  // namespace fendral::test
