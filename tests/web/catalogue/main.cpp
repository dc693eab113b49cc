// The catalogue as the page's program is built with it, written into this page as JSON (caption:
// text): what the browser test holds the prophecy it reads against.

#include "prediction/catalogue.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <emscripten/val.h>

int main()
{
    QJsonObject texts;
    for (const QList<catalogue::Entry> &entries :
         {catalogue::weekdays(), catalogue::monthDays(), catalogue::dayTimes()})
        for (const catalogue::Entry &entry : entries)
            texts.insert(entry.caption, entry.text);
    const QByteArray json = QJsonDocument(texts).toJson(QJsonDocument::Compact);
    emscripten::val::global("document")["body"].set("textContent", json.toStdString());
    return 0;
}
