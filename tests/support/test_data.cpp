/*
 * Resolves names under the build-time FENDRAL_TESTDATA_DIR; an empty name checks that the folder
 * exists, any other name a regular file.
 */
#include "support/test_data.h"

#include <QDir>
#include <QFileInfo>

namespace fendral::test {

QString testDataPath(const QString& name) { return QDir(QStringLiteral(FENDRAL_TESTDATA_DIR)).filePath(name); }

std::string missingTestData(const QString& name) {
  const QFileInfo info(name.isEmpty() ? QStringLiteral(FENDRAL_TESTDATA_DIR) : testDataPath(name));
  if (name.isEmpty() ? info.isDir() : info.isFile()) return {};
  return "test data not found: " + info.filePath().toStdString();
}

// Only the exact value 1 turns missing data into a failure.
bool testDataRequired() { return qgetenv("FENDRAL_REQUIRE_TESTDATA") == "1"; }

}  // namespace fendral::test
