/*
 * Builds the texts the by-sector road shows in its status box and labels. Each one joins fixed
 * wording with the values passed in, and none of them reads the window.
 */
#include "window/road_texts.h"

namespace fendral {

namespace {

constexpr int kNoticeBlanks = 109;

}  // namespace

QString waitingNoticeText(const QString& request) {
  // The blanks come between the two parts of the notice, so the second part starts 109 characters
  // after the first.
  return QStringLiteral(" 扫描中。。。请耐心等待") + QString(kNoticeBlanks, QLatin1Char(' ')) +
         QStringLiteral("扫描结束后自动在C盘根目录下形成两个Morvath打头的小文件") + request;
}

QString noSourceText() {
  return QStringLiteral("没有选择扫描源（盘符、物理硬盘或镜像），扫描未开始，未形成报告文件");
}

QString reportFolderRefusedText(const QString& folder, const QString& reason) {
  return QStringLiteral("报告文件夹不能写入：") + folder + QStringLiteral("：") + reason + QStringLiteral("，扫描未开始");
}

BatchesNotWrittenTexts batchesNotWrittenTexts(const QStringList& batches) {
  // For the batches "1" and "3", the numbers are joined with the enumeration comma into one
  // phrase. All three texts reuse that phrase, so they name the same batches.
  const QString named = QStringLiteral("第 ") + batches.join(QStringLiteral("、")) + QStringLiteral(" 批");
  return {named + QStringLiteral("的报告文件没有写入，这些批的碎片不在报告中"),
          QStringLiteral("扫描分析报告") + named + QStringLiteral("没有写入"),
          QStringLiteral("碎片分析报告") + named + QStringLiteral("没有写入")};
}

}  // namespace fendral
