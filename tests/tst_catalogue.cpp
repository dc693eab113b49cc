#include "prediction/catalogue.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

enum Group { Weekday, MonthDay, DayTime };
enum Quote { NoQuote, Quoted, QuotedAtEnd };

QList<catalogue::Entry> entriesOf(int group)
{
    switch (group) {
    case Weekday:
        return catalogue::weekdays();
    case MonthDay:
        return catalogue::monthDays();
    default:
        return catalogue::dayTimes();
    }
}

bool isRussianLetter(QChar c)
{
    return (c >= u'А' && c <= u'я') || c == u'ё' || c == u'Ё';
}

// Addressing the reader in lower case is the typo this guards against.
bool isPoliteForm(const QString &lowerWord)
{
    return lowerWord == u"вы" || lowerWord == u"вас" || lowerWord == u"вам" || lowerWord == u"вами"
        || lowerWord.startsWith(u"ваш");
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void captions_data();
    void captions();
    void textRules_data();
    void textRules();
    void groupLengths_data();
    void groupLengths();
    void exactTexts_data();
    void exactTexts();
    void textsAreDistinct();
};

void TestCatalogue::captions_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("expected");

    QStringList days;
    for (int day = 1; day <= 31; ++day)
        days << QString::number(day);

    QTest::newRow("weekday") << int(Weekday)
                             << QStringList {u"Пн"_s, u"Вт"_s, u"Ср"_s, u"Чт"_s, u"Пт"_s, u"Сб"_s, u"Вс"_s};
    QTest::newRow("day of month") << int(MonthDay) << days;
    QTest::newRow("time of day") << int(DayTime) << QStringList {u"Утро"_s, u"Полдень"_s, u"Вечер"_s, u"Ночь"_s};
}

void TestCatalogue::captions()
{
    QFETCH(int, group);
    QFETCH(QStringList, expected);

    QStringList actual;
    for (const catalogue::Entry &entry : entriesOf(group))
        actual << entry.caption;
    QCOMPARE(actual, expected);
}

void TestCatalogue::textRules_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("sentences");
    QTest::addColumn<bool>("trailingBlank");
    QTest::addColumn<int>("yo");
    QTest::addColumn<int>("hyphens");
    QTest::addColumn<int>("dashes");
    QTest::addColumn<int>("colons");
    QTest::addColumn<int>("quote");
    QTest::addColumn<QString>("ownChoice");

    const char *const groupNames[] = {"weekday", "day", "time"};
    auto add = [&](Group group, int index, int length, int sentences, bool trailingBlank, int yo, int hyphens,
                   int dashes, int colons, Quote quote, const char *ownChoice) {
        QTest::addRow("%s %d", groupNames[group], index)
            << int(group) << index << length << sentences << trailingBlank << yo << hyphens << dashes << colons
            << int(quote) << QString::fromUtf8(ownChoice);
    };

    //  group     index len sent blank  ё  hyph dash colon quote       own choice named
    add(Weekday, 0, 315, 4, true, 1, 0, 0, 0, NoQuote, "понедельник");
    add(Weekday, 1, 112, 1, true, 0, 0, 0, 0, NoQuote, "вторник");
    add(Weekday, 2, 347, 5, true, 1, 1, 1, 0, Quoted, "среда");
    add(Weekday, 3, 257, 4, true, 1, 0, 1, 2, NoQuote, "четверг");
    add(Weekday, 4, 106, 2, true, 0, 1, 0, 0, NoQuote, "пятница");
    add(Weekday, 5, 131, 2, true, 1, 0, 0, 1, NoQuote, "суббота");
    add(Weekday, 6, 142, 2, true, 1, 1, 0, 0, NoQuote, "воскресенье");
    add(MonthDay, 0, 91, 2, true, 0, 0, 0, 0, NoQuote, "");
    add(MonthDay, 1, 75, 1, false, 0, 2, 0, 0, NoQuote, "");
    add(MonthDay, 2, 238, 3, false, 2, 0, 0, 0, NoQuote, "третье");
    add(MonthDay, 3, 32, 1, false, 0, 0, 0, 0, NoQuote, "");
    add(MonthDay, 4, 51, 1, false, 0, 1, 0, 0, NoQuote, "пятое");
    add(MonthDay, 5, 99, 2, false, 0, 0, 0, 0, NoQuote, "");
    add(MonthDay, 6, 103, 2, false, 0, 1, 1, 0, NoQuote, "");
    add(MonthDay, 7, 79, 2, false, 0, 0, 0, 0, NoQuote, "восьмое");
    add(MonthDay, 8, 173, 2, false, 3, 2, 0, 1, NoQuote, "");
    add(MonthDay, 9, 122, 2, false, 1, 0, 0, 0, NoQuote, "");
    add(MonthDay, 10, 172, 2, false, 0, 1, 1, 0, NoQuote, "одиннадцатое");
    add(MonthDay, 11, 71, 1, false, 1, 1, 0, 0, NoQuote, "");
    add(MonthDay, 12, 59, 1, false, 1, 1, 0, 0, NoQuote, "");
    add(MonthDay, 13, 24, 1, false, 0, 0, 0, 0, NoQuote, "");
    add(MonthDay, 14, 22, 1, false, 0, 0, 0, 0, NoQuote, "");
    add(MonthDay, 15, 67, 1, false, 0, 0, 0, 0, QuotedAtEnd, "");
    add(MonthDay, 16, 36, 1, false, 0, 0, 0, 0, NoQuote, "");
    add(MonthDay, 17, 68, 1, false, 1, 0, 0, 0, NoQuote, "");
    add(MonthDay, 18, 187, 4, false, 4, 0, 0, 0, QuotedAtEnd, "девятнадцатое");
    add(MonthDay, 19, 86, 1, false, 1, 0, 0, 1, NoQuote, "двадцатое");
    add(MonthDay, 20, 43, 1, false, 0, 0, 0, 0, NoQuote, "");
    add(MonthDay, 21, 30, 1, false, 0, 0, 0, 0, NoQuote, "");
    add(MonthDay, 22, 79, 1, false, 0, 0, 0, 0, NoQuote, "");
    add(MonthDay, 23, 29, 1, false, 0, 0, 0, 0, NoQuote, "");
    add(MonthDay, 24, 29, 1, false, 0, 0, 0, 0, NoQuote, "");
    add(MonthDay, 25, 47, 1, false, 0, 0, 0, 0, NoQuote, "");
    add(MonthDay, 26, 29, 1, false, 0, 0, 0, 0, NoQuote, "");
    add(MonthDay, 27, 47, 1, false, 0, 0, 0, 0, NoQuote, "двадцать восьмое");
    add(MonthDay, 28, 26, 1, false, 0, 0, 0, 0, NoQuote, "");
    add(MonthDay, 29, 43, 1, false, 0, 0, 0, 0, NoQuote, "");
    add(MonthDay, 30, 161, 3, false, 0, 0, 0, 1, QuotedAtEnd, "тридцать первое");
    add(DayTime, 0, 209, 3, false, 1, 0, 0, 0, NoQuote, "утреннее начало");
    add(DayTime, 1, 100, 1, false, 0, 0, 1, 0, NoQuote, "полуденное начало");
    add(DayTime, 2, 90, 1, false, 1, 0, 0, 0, NoQuote, "вечернее начало");
    add(DayTime, 3, 96, 1, false, 0, 0, 0, 0, NoQuote, "ночное начало");
}

void TestCatalogue::textRules()
{
    QFETCH(int, group);
    QFETCH(int, index);
    QFETCH(int, length);
    QFETCH(int, sentences);
    QFETCH(bool, trailingBlank);
    QFETCH(int, yo);
    QFETCH(int, hyphens);
    QFETCH(int, dashes);
    QFETCH(int, colons);
    QFETCH(int, quote);
    QFETCH(QString, ownChoice);

    const QList<catalogue::Entry> entries = entriesOf(group);
    QVERIFY(index < entries.size());
    const QString text = entries.at(index).text;

    QVERIFY2(qAbs(text.size() - length) * 10 <= length,
             qPrintable(u"%1 characters, expected %2 ± 10 %"_s.arg(text.size()).arg(length)));

    // Only letters, blanks, commas, periods, colons, hyphen-minus and straight quotes: this also
    // rules out line breaks, tabs, digits, Latin letters, '!', '?', «» and typographic dashes.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        QVERIFY2(isRussianLetter(c) || QStringView(u" ,.:-\"").contains(c),
                 qPrintable(u"character U+%1 at %2"_s.arg(int(c.unicode()), 4, 16, QChar(u'0')).arg(i)));
    }

    QCOMPARE(text.endsWith(u' '), trailingBlank);
    const QString body = trailingBlank ? text.chopped(1) : text;
    QVERIFY(body.endsWith(u'.'));
    QVERIFY2(!body.startsWith(u' ') && !body.contains(u"  "), "stray blank");

    // Every period closes a sentence, so it is followed by a blank or ends the text.
    int periods = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body.at(i) != u'.')
            continue;
        ++periods;
        QVERIFY2(i + 1 == body.size() || body.at(i + 1) == u' ',
                 qPrintable(u"period inside a sentence at %1"_s.arg(i)));
    }
    QCOMPARE(periods, sentences);

    int hyphenCount = 0;
    int dashCount = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body.at(i) != u'-')
            continue;
        const QChar before = i > 0 ? body.at(i - 1) : QChar();
        const QChar after = i + 1 < body.size() ? body.at(i + 1) : QChar();
        if (isRussianLetter(before) && isRussianLetter(after))
            ++hyphenCount;
        else if (before == u' ' && after == u' ')
            ++dashCount;
        else
            QFAIL(qPrintable(u"hyphen-minus neither joins words nor stands as a dash at %1"_s.arg(i)));
    }
    QCOMPARE(hyphenCount, hyphens);
    QCOMPARE(dashCount, dashes);

    QCOMPARE(int(text.count(u'ё') + text.count(u'Ё')), yo);
    QCOMPARE(int(text.count(u':')), colons);

    const qsizetype open = text.indexOf(u'"');
    const qsizetype close = text.lastIndexOf(u'"');
    if (quote == NoQuote) {
        QCOMPARE(open, qsizetype(-1));
    } else {
        QCOMPARE(int(text.count(u'"')), 2);
        QVERIFY2(isRussianLetter(text.at(open + 1)) && isRussianLetter(text.at(close - 1)),
                 "quotes must hug the idiom");
        QVERIFY(open == 0 || text.at(open - 1) == u' ');
        QCOMPARE(text.endsWith(u"\"."), quote == QuotedAtEnd);
    }

    const QStringList words = body.split(u' ');
    for (QString word : words) {
        while (!word.isEmpty() && !isRussianLetter(word.back()))
            word.chop(1);
        while (!word.isEmpty() && !isRussianLetter(word.front()))
            word.remove(0, 1);
        if (isPoliteForm(word.toLower()))
            QVERIFY2(word.front().isUpper(), qPrintable(u"polite form in lower case: "_s + word));
    }

    if (!ownChoice.isEmpty())
        QVERIFY2(text.toLower().contains(ownChoice), qPrintable(u"does not name "_s + ownChoice));
}

void TestCatalogue::groupLengths_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("shortest");
    QTest::addColumn<int>("longest");

    QTest::newRow("weekday") << int(Weekday) << 106 << 347;
    QTest::newRow("day of month") << int(MonthDay) << 22 << 238;
    QTest::newRow("time of day") << int(DayTime) << 90 << 209;
}

// A row may stray 10 % from its own length, but never beyond its group's bounds.
void TestCatalogue::groupLengths()
{
    QFETCH(int, group);
    QFETCH(int, shortest);
    QFETCH(int, longest);

    const QList<catalogue::Entry> entries = entriesOf(group);
    QVERIFY(!entries.isEmpty());
    for (int index = 0; index < entries.size(); ++index) {
        const qsizetype length = entries.at(index).text.size();
        QVERIFY2(length >= shortest && length <= longest,
                 qPrintable(u"index %1 (%2): %3 characters, allowed %4 to %5"_s.arg(index)
                                .arg(entries.at(index).caption)
                                .arg(length)
                                .arg(shortest)
                                .arg(longest)));
    }
}

void TestCatalogue::exactTexts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    QTest::newRow("4") << 3 << u"Будет веселье и немного счастья."_s;
    QTest::newRow("14") << 13 << u"Ждите приятных новостей."_s;
    QTest::newRow("15") << 14 << u"Ждите плохих новостей."_s;
    QTest::newRow("22") << 21 << u"Ожидаются материальные выгоды."_s;
    QTest::newRow("25") << 24 << u"Предвидится новое знакомство."_s;
}

void TestCatalogue::exactTexts()
{
    QFETCH(int, index);
    QFETCH(QString, expected);

    QCOMPARE(catalogue::monthDays().at(index).text, expected);
}

// A text pasted into two rows would pass every rule above.
void TestCatalogue::textsAreDistinct()
{
    QSet<QString> seen;
    for (int group : {Weekday, MonthDay, DayTime}) {
        for (const catalogue::Entry &entry : entriesOf(group)) {
            QVERIFY2(!seen.contains(entry.text), qPrintable(u"repeated: "_s + entry.text));
            seen.insert(entry.text);
        }
    }
}

QTEST_APPLESS_MAIN(TestCatalogue)

#include "tst_catalogue.moc"
