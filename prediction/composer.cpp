#include "prediction/composer.h"

namespace composer {

QString compose(const QString &dayTimeText, const QString &weekdayText, const QString &monthDayText)
{
    return dayTimeText + lineBreak + weekdayText + lineBreak + monthDayText;
}

} // namespace composer
