#pragma once
// The real SQL Server data files beside the project (../shared/testdata).
// A test that needs one skips when it is missing, and fails instead when
// FENDRAL_REQUIRE_TESTDATA=1 (as CI sets it), so a run cannot pass without them.
#include <gtest/gtest.h>

#include <QString>

#include <string>

namespace fendral::test {

QString testDataPath(const QString& name);
// Empty when the file (or, for an empty name, the folder) is there; else what is missing.
std::string missingTestData(const QString& name = {});
bool testDataRequired();

}  // namespace fendral::test

#define FENDRAL_NEED_TEST_DATA(name)                                                        \
  if (const std::string fendral_missing = ::fendral::test::missingTestData(name);           \
      !fendral_missing.empty()) {                                                           \
    if (::fendral::test::testDataRequired()) FAIL() << fendral_missing;                     \
    GTEST_SKIP() << fendral_missing;                                                        \
  }
