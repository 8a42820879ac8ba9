/*
 * Paints the usage notes into a fixed-size image: a light background with a one-pixel border, a
 * bold centred title, then each note word-wrapped below the one before, 8 pixels apart.
 */
#include "window/qt/usage_notes_picture.h"

#include <QPainter>
#include <QStringList>

#include "window/qt/window_font.h"

namespace fendral {

namespace {

const QStringList& notes() {
  static const QStringList lines{
      QStringLiteral("1. 点击“选择盘符或物理硬盘”，在列表中选择要扫描的逻辑磁盘或物理磁盘；"
                     "扫描磁盘镜像文件时点击“选择镜像”。"),
      QStringLiteral("2. 开始扇区和结束扇区可不填：默认从0扇区扫描到磁盘末尾；只扫描一段时，"
                     "填写开始扇区数和结束扇区数。"),
      QStringLiteral("3. 点击扫描按钮，一秒后开始扫描；扫描过程中请不要关闭本程序。"),
      QStringLiteral("4. 扫描结束后，在C盘根目录生成两个Morvath打头的小文件，请把它们发送给技术支持分析。"),
  };
  return lines;
}

}  // namespace

QImage usageNotesPicture() {
  QImage image(kUsageNotesWidth, kUsageNotesHeight, QImage::Format_RGB32);
  image.fill(QColor(0xFF, 0xFB, 0xF0));
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(QColor(0xA0, 0x98, 0x88));
  // Adjusted by -1 so the outline's right and bottom edges fall inside the image.
  p.drawRect(image.rect().adjusted(0, 0, -1, -1));

  QFont title = windowFont(12);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(0x80, 0x10, 0x10));
  // A 12-pixel margin left and right, 8 at top and bottom.
  QRect area = image.rect().adjusted(12, 8, -12, -8);
  const QRect titleBox = p.boundingRect(area, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("使用说明"));
  p.drawText(titleBox, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("使用说明"));
  area.setTop(titleBox.bottom() + 8);

  p.setFont(windowFont(10.5));
  p.setPen(Qt::black);
  for (const QString& line : notes()) {
    // The measured box gives the wrapped height; the next line starts 8 pixels below it.
    const QRect box = p.boundingRect(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, line);
    p.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, line);
    area.setTop(box.bottom() + 8);
  }
  return image;
}

}  // namespace fendral
