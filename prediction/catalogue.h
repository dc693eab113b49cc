#pragma once

#include <QList>
#include <QString>

// The fixed prediction content: one entry per toggle button, grouped by the question it answers.
namespace catalogue {

struct Entry
{
    QString caption; // shown on the button
    QString text;    // the prophecy
};

QList<Entry> weekdays();  // 7 entries, "Пн" (Monday) first
QList<Entry> monthDays(); // 31 entries, captions "1" to "31"
QList<Entry> dayTimes();  // 4 entries, "Утро" to "Ночь"

} // namespace catalogue
