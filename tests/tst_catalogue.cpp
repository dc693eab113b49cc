/*
 * Checks the prediction texts for captions, length, punctuation, polite forms and uniqueness, then
 * checks that the lines of one composed answer do not repeat a word. Except for textsAreDistinct
 * the tests are table-driven: Qt Test runs the slot ending in _data first, then its namesake once
 * per row, and QFETCH reads the columns by name and type. Rows carry a group as an int, which
 * entriesOf turns into a list from the catalogue. The repeat check runs from contentWords through
 * crudeRoot and sameWord to sharedWord, which has a table of its own.
 */
#include "prediction/catalogue.h"
#include "prediction/composer.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The values index groupNames in textRules_data and pass through int columns to entriesOf, where a
// value other than the first two means DayTime. A new group needs a place in both.
enum Group { Weekday, MonthDay, DayTime };
// NoQuote forbids the quote character, Quoted asks for one pair, and QuotedAtEnd for a pair that
// closes right before the final period.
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
    // In Unicode the range from А to я holds the capitals and small letters without a gap, but ё
    // and Ё lie outside it.
    return (c >= u'А' && c <= u'я') || c == u'ё' || c == u'Ё';
}

// Addressing the reader in lower case is the typo this guards against.
bool isPoliteForm(const QString &lowerWord)
{
    // Expects a word already in lower case. The prefix test takes in forms such as "вашего"; the
    // forms of "вы" are matched whole, because a prefix "вы" would also catch "выгоды".
    return lowerWord == u"вы" || lowerWord == u"вас" || lowerWord == u"вам" || lowerWord == u"вами"
        || lowerWord.startsWith(u"ваш");
}

// An answer shows a time of day, a weekday and a day of month together, so a word in two of them
// reads as a repeat. The check below compares crude roots rather than whole words.

// Words that carry no content of their own: pronouns, conjunctions, particles, forms of "быть".
// Words shorter than three letters (prepositions, "не", "и") are left out anyway. Written with "е"
// for "ё", as words are compared.
const QSet<QString> stopWords = {
    u"это"_s,     u"эта"_s,     u"этот"_s,    u"эти"_s,     u"этого"_s,   u"этой"_s,     u"этом"_s,    u"этому"_s,
    u"этим"_s,    u"эту"_s,     u"тот"_s,     u"того"_s,    u"тому"_s,    u"той"_s,      u"том"_s,     u"тем"_s,
    u"теми"_s,    u"что"_s,     u"чтобы"_s,   u"как"_s,     u"так"_s,     u"также"_s,    u"тоже"_s,    u"или"_s,
    u"либо"_s,    u"для"_s,     u"без"_s,     u"при"_s,     u"над"_s,     u"под"_s,      u"про"_s,     u"через"_s,
    u"после"_s,   u"перед"_s,   u"его"_s,     u"ему"_s,     u"она"_s,     u"они"_s,      u"оно"_s,     u"ней"_s,
    u"ним"_s,     u"ними"_s,    u"них"_s,     u"нее"_s,     u"кто"_s,     u"кого"_s,     u"кому"_s,    u"чем"_s,
    u"все"_s,     u"всех"_s,    u"всем"_s,    u"всему"_s,   u"всего"_s,   u"вся"_s,      u"весь"_s,    u"всей"_s,
    u"всю"_s,     u"который"_s, u"которая"_s, u"которое"_s, u"которые"_s, u"которого"_s, u"которой"_s, u"которому"_s,
    u"котором"_s, u"которую"_s, u"которых"_s, u"которым"_s, u"уже"_s,     u"еще"_s,      u"лишь"_s,    u"только"_s,
    u"даже"_s,    u"если"_s,    u"тогда"_s,   u"когда"_s,   u"где"_s,     u"куда"_s,     u"там"_s,     u"тут"_s,
    u"вот"_s,     u"ведь"_s,    u"пока"_s,    u"себя"_s,    u"себе"_s,    u"собой"_s,    u"свой"_s,    u"своим"_s,
    u"своей"_s,   u"своих"_s,   u"был"_s,     u"была"_s,    u"было"_s,    u"были"_s,     u"быть"_s,    u"будет"_s,
    u"будете"_s,  u"будут"_s,   u"будь"_s,    u"будьте"_s,  u"один"_s,    u"одна"_s,     u"одно"_s,    u"одного"_s,
    u"одной"_s,   u"одном"_s,   u"одну"_s,    u"одним"_s,
};

// Different words whose crude roots meet.
const std::pair<const char16_t *, const char16_t *> falseFriends[] = {
    {u"следа", u"следующего"}, // a trace, the next
    {u"другом", u"другим"},    // a friend, (an)other
    {u"другом", u"других"},    // a friend, other
    {u"другом", u"другое"},    // a friend, the other
    {u"пятница", u"пятое"},    // Friday, the fifth
    {u"слова", u"словно"},     // words, as if
    {u"пору", u"порхайте"},    // a time, flutter
};

// Case endings of nouns and adjectives, longest first.
const QStringList endings = {
    u"ого"_s, u"его"_s, u"ому"_s, u"ему"_s, u"ими"_s, u"ыми"_s, u"ями"_s, u"ами"_s, u"ах"_s, u"ях"_s, u"их"_s,
    u"ых"_s,  u"ей"_s,  u"ой"_s,  u"ий"_s,  u"ый"_s,  u"ая"_s,  u"яя"_s,  u"ое"_s,  u"ее"_s, u"ые"_s, u"ие"_s,
    u"ым"_s,  u"им"_s,  u"ом"_s,  u"ем"_s,  u"ую"_s,  u"юю"_s,  u"ам"_s,  u"ям"_s,  u"ов"_s, u"ев"_s, u"а"_s,
    u"я"_s,   u"о"_s,   u"е"_s,   u"ы"_s,   u"и"_s,   u"у"_s,   u"ю"_s,   u"ь"_s,   u"й"_s,
};

struct Word
{
    QString shown; // as the text has it, to name it in a failure
    QString plain; // lower case, "ё" as "е"
    QString root;
};

// The word less one ending, as long as three letters remain, cut to five letters.
QString crudeRoot(QString plain)
{
    // The first ending that fits is removed and the search stops, so the order matters: "другого"
    // loses "ого" and gives "друг", where trying "о" first would give "другог". An ending that
    // would leave fewer than three letters is passed over for a shorter one: "дней" loses only
    // "й", since taking "ей" would leave two.
    for (const QString &ending : endings) {
        if (plain.endsWith(ending) && plain.size() - ending.size() >= 3) {
            plain.chop(ending.size());
            break;
        }
    }
    // The cut lets long words with different tails meet: "благоприятно" and "благополучие" both
    // become "благо".
    return plain.left(5);
}

// A hyphenated word ("более-менее") is one word.
QList<Word> contentWords(const QString &text)
{
    // A hyphen is taken only between letters, so a dash with blanks around it belongs to no word.
    // Being static, the pattern is built once.
    static const QRegularExpression pattern(u"[А-Яа-яЁё]+(?:-[А-Яа-яЁё]+)*"_s);
    QList<Word> words;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QString shown = it.next().captured();
        // Lower case comes first, so that one replacement covers both Ё and ё.
        QString plain = shown.toLower();
        plain.replace(u'ё', u'е');
        // Two lines may both address the reader, so polite forms do not count as repeats. The
        // length test also means that crudeRoot gets at least three letters here and returns no
        // fewer.
        if (plain.size() < 3 || stopWords.contains(plain) || isPoliteForm(plain))
            continue;
        words.append({shown, plain, crudeRoot(plain)});
    }
    return words;
}

// "муж" and "мужу", "людей" and "людям": one root begins the other.
bool sameWord(const Word &a, const Word &b)
{
    // Pairs are matched by whole plain form, in either order, so each inflection needs its own
    // entry: "следа" with "следующего" is let through, but "следом" with "следующего" would still
    // meet as "след" and "следу".
    for (const auto &[first, second] : falseFriends) {
        if ((a.plain == first && b.plain == second) || (a.plain == second && b.plain == first))
            return false;
    }
    // An empty root would begin every other one; the three-letter minimum in contentWords and
    // crudeRoot rules that out.
    return a.root.startsWith(b.root) || b.root.startsWith(a.root);
}

// The first word of `first` that `second` repeats, as "word / word", or an empty string.
QString sharedWord(const QString &first, const QString &second)
{
    // Words are tried in the order of the first text and the search ends at the first hit, so one
    // call names one repeat even if there are more.
    const QList<Word> others = contentWords(second);
    for (const Word &a : contentWords(first)) {
        for (const Word &b : others) {
            if (sameWord(a, b))
                return a.shown + u" / "_s + b.shown;
        }
    }
    return {};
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
    void sharedWord_data();
    void sharedWord();
    void noWordAcrossLines_data();
    void noWordAcrossLines();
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
    // Comparing whole lists also fixes the number and order of the entries: 7, 31 and 4. The
    // indexes in the tables below depend on that order.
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

    // The names must stand in the order of Group, whose value is the index here.
    const char *const groupNames[] = {"weekday", "day", "time"};
    auto add = [&](Group group, int index, int length, int sentences, bool trailingBlank, int yo, int hyphens,
                   int dashes, int colons, Quote quote, const char *ownChoice) {
        // The values must follow the columns above in order and type, hence the casts of both
        // enums to int.
        QTest::addRow("%s %d", groupNames[group], index)
            << int(group) << index << length << sentences << trailingBlank << yo << hyphens << dashes << colons
            << int(quote) << QString::fromUtf8(ownChoice);
    };

    //  group     index len sent blank  ё  hyph dash colon quote       own choice named
    add(Weekday, 0, 315, 4, true, 1, 0, 0, 0, NoQuote, "понедельник");
    // Indexes count from 0, so MonthDay 13 is the fourteenth. An empty last column turns off the
    // check that the text names its own choice.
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

    // Multiplying instead of dividing avoids rounding: with an expected length of 315 a difference
    // of 31 passes (310 <= 315) and 32 fails, while a length of 22 allows a difference of 2.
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
    // Only one blank is taken off, so a text with two at its end fails the next check, which wants
    // a period there.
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
        // A null QChar stands for the neighbour missing at either edge. It is neither a letter nor
        // a blank, so a hyphen-minus there ends in QFAIL.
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

    // Writing "е" for "ё" changes neither length nor punctuation and would pass the checks above,
    // so the letters are counted.
    QCOMPARE(int(text.count(u'ё') + text.count(u'Ё')), yo);
    QCOMPARE(int(text.count(u':')), colons);

    const qsizetype open = text.indexOf(u'"');
    const qsizetype close = text.lastIndexOf(u'"');
    if (quote == NoQuote) {
        QCOMPARE(open, qsizetype(-1));
    } else {
        // The count comes first: with exactly two quotes, open lies before close and both
        // characters looked up next exist. An empty pair fails, since the neighbour is then a
        // quote and not a letter.
        QCOMPARE(int(text.count(u'"')), 2);
        QVERIFY2(isRussianLetter(text.at(open + 1)) && isRussianLetter(text.at(close - 1)),
                 "quotes must hug the idiom");
        QVERIFY(open == 0 || text.at(open - 1) == u' ');
        QCOMPARE(text.endsWith(u"\"."), quote == QuotedAtEnd);
    }

    const QStringList words = body.split(u' ');
    for (QString word : words) {
        // Quotes and punctuation are stripped from both ends, so "Вас," is tested as "Вас". A dash
        // standing alone shrinks to nothing, hence the isEmpty tests; isPoliteForm is false for an
        // empty word, so front() is not called on one below.
        while (!word.isEmpty() && !isRussianLetter(word.back()))
            word.chop(1);
        while (!word.isEmpty() && !isRussianLetter(word.front()))
            word.remove(0, 1);
        if (isPoliteForm(word.toLower()))
            QVERIFY2(word.front().isUpper(), qPrintable(u"polite form in lower case: "_s + word));
    }

    // The text is lowered before the search, so the column has to be in lower case, and in the
    // very form that the text uses.
    if (!ownChoice.isEmpty())
        QVERIFY2(text.toLower().contains(ownChoice), qPrintable(u"does not name "_s + ownChoice));
}

void TestCatalogue::groupLengths_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("shortest");
    QTest::addColumn<int>("longest");

    // The bounds are the smallest and largest lengths given for the group in textRules_data and
    // have to change with them. The ten percent rule alone would let the text of 347 characters
    // grow to 381 and the one of 22 shrink to 20.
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
    // Without this an empty group would skip the loop and pass.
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

    // The row name is the day of month, the index is one less.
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

    // The other rules let a change of wording through: "отличных" for "приятных" on the 14th keeps
    // the length and the punctuation. These short texts are therefore compared whole.
    QCOMPARE(catalogue::monthDays().at(index).text, expected);
}

// A text pasted into two rows would pass every rule above.
void TestCatalogue::textsAreDistinct()
{
    // One set serves the three groups, so a text shared by a weekday and a day of month is found
    // too.
    QSet<QString> seen;
    for (int group : {Weekday, MonthDay, DayTime}) {
        for (const catalogue::Entry &entry : entriesOf(group)) {
            QVERIFY2(!seen.contains(entry.text), qPrintable(u"repeated: "_s + entry.text));
            seen.insert(entry.text);
        }
    }
}

void TestCatalogue::sharedWord_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("expected");

    QTest::newRow("same word") << u"не останется и следа"_s << u"или останется размолвкой"_s
                               << u"останется / останется"_s;
    QTest::newRow("case ending") << u"другим близким людям"_s << u"среди незнакомых людей"_s << u"людям / людей"_s;
    QTest::newRow("short word") << u"или мужу"_s << u"Ваш собственный муж"_s << u"мужу / муж"_s;
    // "готовит" has no listed ending and is cut to "готов"; "Готовьтесь" loses "ь" and is cut to
    // the same root.
    QTest::newRow("two verbs of one root")
        << u"Четверг готовит Вам сюрприз"_s << u"Готовьтесь к приезду гостей"_s << u"готовит / Готовьтесь"_s;
    QTest::newRow("root of five letters")
        << u"не менее благоприятно"_s << u"предвещает благополучие"_s << u"благоприятно / благополучие"_s;
    QTest::newRow("two nouns of one root")
        << u"с другом, знакомым"_s << u"новое знакомство"_s << u"знакомым / знакомство"_s;
    // Both words have the root "легк", yet the result keeps the "ё", because sharedWord reports
    // words as the text shows them.
    QTest::newRow("ё written as е") << u"лёгкой размолвкой"_s << u"легко"_s << u"лёгкой / легко"_s;
    QTest::newRow("polite forms and stop words")
        << u"Вас ждут, так что это Ваше"_s << u"Вам и тем, что это Ваш"_s << QString();
    // The roots "след" and "следу" would match; the entry in falseFriends prevents it.
    QTest::newRow("false friend") << u"не останется и следа"_s << u"До следующего цикла"_s << QString();
    // The roots "предв" and "предч" part at the fifth letter, so a cut to four letters would
    // report a repeat here.
    QTest::newRow("prefix alone") << u"предвещает ссору"_s << u"Вы давно их предчувствуете"_s << QString();
}

void TestCatalogue::sharedWord()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, expected);

    // Inside the class the plain name means this slot, so the function under test needs the
    // leading colons.
    QCOMPARE(::sharedWord(first, second), expected);
}

void TestCatalogue::noWordAcrossLines_data()
{
    QTest::addColumn<int>("weekday");

    const QList<catalogue::Entry> weekdays = catalogue::weekdays();
    // A row for each weekday keeps failures apart; with 31 days and 4 times of day it covers 124
    // answers.
    for (int weekday = 0; weekday < weekdays.size(); ++weekday)
        QTest::newRow(qPrintable(weekdays.at(weekday).caption)) << weekday;
}

// Every answer for this weekday: each day of month with each time of day, three lines as shown.
void TestCatalogue::noWordAcrossLines()
{
    QFETCH(int, weekday);

    const QList<catalogue::Entry> weekdays = catalogue::weekdays();
    const QList<catalogue::Entry> monthDays = catalogue::monthDays();
    const QList<catalogue::Entry> dayTimes = catalogue::dayTimes();
    int repeats = 0;
    for (int monthDay = 0; monthDay < monthDays.size(); ++monthDay) {
        for (int dayTime = 0; dayTime < dayTimes.size(); ++dayTime) {
            // Splitting the composed answer, rather than pairing catalogue entries, tests the
            // lines that the composer really puts together.
            const QStringList lines = composer::compose({weekday, monthDay, dayTime}).text.split(composer::lineBreak);
            QCOMPARE(lines.size(), 3);
            QStringList shared;
            for (int i = 0; i < 3; ++i) {
                // Starting at i + 1 visits the pairs 0-1, 0-2 and 1-2 once each and never compares
                // a line with itself.
                for (int j = i + 1; j < 3; ++j) {
                    const QString words = ::sharedWord(lines[i], lines[j]);
                    if (!words.isEmpty())
                        shared << words;
                }
            }
            if (!shared.isEmpty()) {
                // One line each: a single failure message would be cut short.
                qWarning().noquote() << u"%1, %2, %3: %4"_s.arg(weekdays.at(weekday).caption,
                                                                monthDays.at(monthDay).caption,
                                                                dayTimes.at(dayTime).caption, shared.join(u"; "_s));
                // Answers are counted, not words: a clash between the weekday and one time of day
                // recurs with each of the 31 days, one between the weekday and a day of month with
                // each of the 4 times.
                ++repeats;
            }
        }
    }
    // The verdict waits until the loops are done, so that one run lists the repeats of the whole
    // weekday.
    QVERIFY2(repeats == 0, qPrintable(u"%1 answers repeat a word across their lines"_s.arg(repeats)));
}

// The checks work on strings alone and need no application object.
QTEST_APPLESS_MAIN(TestCatalogue)

#include "tst_catalogue.moc"
