#pragma once

#include <QString>

namespace composer {

inline const QString lineBreak = QStringLiteral("\r\n");

// The result box's content: time of day, weekday, day of month, one per line. Both line breaks are
// always written and nothing is trimmed, so a missing choice leaves its line empty.
QString compose(const QString &dayTimeText, const QString &weekdayText, const QString &monthDayText);

} // namespace composer
