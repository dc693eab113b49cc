/*
 * Looks up the text behind each of the three chosen indices and joins them into one string, noting
 * when all three came out empty.
 */
#include "prediction/composer.h"

#include "prediction/catalogue.h"

namespace composer {

namespace {
QString textAt(const QList<catalogue::Entry> &entries, int index)
{
    // Both ends are checked, so -1 for no choice gives an empty string instead of an out-of-range
    // access.
    return index >= 0 && index < entries.size() ? entries[index].text : QString();
}
} // namespace

Prophecy compose(const Choice &choice)
{
    const QString weekday = textAt(catalogue::weekdays(), choice.weekday);
    const QString monthDay = textAt(catalogue::monthDays(), choice.monthDay);
    const QString dayTime = textAt(catalogue::dayTimes(), choice.dayTime);
    return {dayTime + lineBreak + weekday + lineBreak + monthDay,
            weekday.isEmpty() && monthDay.isEmpty() && dayTime.isEmpty()};
}

} // namespace composer
