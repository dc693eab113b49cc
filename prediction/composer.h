#pragma once

#include <QString>

// Turns the user's three choices into the text of the result box.
namespace composer {

inline const QString lineBreak = QStringLiteral("\r\n");

// The pressed entry of each group as its catalogue index, -1 where nothing is pressed.
struct Choice
{
    int weekday = -1;
    int monthDay = -1;
    int dayTime = -1;
};

struct Prophecy
{
    // Time of day, weekday, day of month, one per line. Both line breaks are always written and
    // nothing is trimmed, so a missing choice leaves its line empty.
    QString text;
    // No group gave a text: the user should be told before the empty lines are shown.
    bool nothingChosen = false;
};

Prophecy compose(const Choice &choice);

} // namespace composer
