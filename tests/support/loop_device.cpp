/*
 * Attaches and detaches read-only loop devices by running losetup as a child process, each run
 * limited to kLosetupLimit. whyNoLoopDevices gives a test its reason to skip. A LoopDevice ends up
 * holding either a device path or an error text, never both.
 */
#include "support/loop_device.h"

#include <QFileInfo>

#include <unistd.h>

#include <chrono>

#include "support/child_process.h"

namespace fendral::test {

namespace {

constexpr auto kLosetupLimit = std::chrono::seconds(20);

}  // namespace

QString whyNoLoopDevices() {
  if (::geteuid() != 0) return QStringLiteral("loop devices need root");
  if (!QFileInfo::exists(QStringLiteral("/dev/loop-control"))) return QStringLiteral("no /dev/loop-control");
  if (findProgram(QStringLiteral("losetup")).isEmpty()) return QStringLiteral("losetup was not found");
  return {};
}

LoopDevice::LoopDevice(const QString& file, int logicalBlockBytes) : losetup_(findProgram(QStringLiteral("losetup"))) {
  if (losetup_.isEmpty()) {
    error_ = QStringLiteral("losetup was not found");
    return;
  }
  // -r attaches read-only, -f takes the first free device, and --show prints its path;
  // --sector-size is passed only for sizes other than 512.
  QStringList arguments{QStringLiteral("-r"), QStringLiteral("-f"), QStringLiteral("--show")};
  if (logicalBlockBytes != 512) arguments << QStringLiteral("--sector-size") << QString::number(logicalBlockBytes);
  arguments << file;
  const Finished attached = runProgram(losetup_, arguments, kLosetupLimit);
  const QString said = attached.output.trimmed();
  // Accepted only on exit code 0 with a single output line starting with /dev/; otherwise the
  // error text carries the arguments, the output and the error output.
  if (attached.ran && attached.exitCode == 0 && said.startsWith(QStringLiteral("/dev/")) && !said.contains(QLatin1Char('\n')))
    path_ = said;
  else
    error_ = QStringLiteral("losetup %1: %2 %3").arg(arguments.join(QLatin1Char(' ')), said, attached.errors.trimmed());
}

LoopDevice::~LoopDevice() {
  // Detaches only a device that was attached; the outcome of the detach is ignored.
  if (!path_.isEmpty()) runProgram(losetup_, {QStringLiteral("-d"), path_}, kLosetupLimit);
}

}  // namespace fendral::test
