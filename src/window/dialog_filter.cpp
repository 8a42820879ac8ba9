#include "window/dialog_filter.h"

#include <QStringList>

namespace fendral {

QString qtFileFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // A description without its pattern at the end is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString pattern = p.trimmed();
      // On Windows "*.*" matches every name; here it would skip names without a dot.
      if (pattern == QLatin1String("*.*"))
        patterns.append(QStringLiteral("*"));
      else if (!pattern.isEmpty())
        patterns.append(pattern);
    }
    if (patterns.isEmpty()) continue;
    // Qt takes the patterns from the last parentheses, so the description may hold its own.
    filters.append((parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'))
                       .trimmed());
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace fendral
