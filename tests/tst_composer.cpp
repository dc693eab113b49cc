/*
 * Checks how the composer joins up to three chosen texts into one answer. The choice is given as
 * weekday, day of month and time of day, but the answer shows the time first, then the weekday,
 * then the day. A part not chosen, marked by -1, leaves its line empty, so the two line breaks
 * remain.
 */
#include "prediction/catalogue.h"
#include "prediction/composer.h"

#include <QTest>

using composer::Choice;

class TestComposer : public QObject
{
    Q_OBJECT

private slots:
    void compose_data();
    void compose();
};

void TestComposer::compose_data()
{
    QTest::addColumn<int>("weekday");
    QTest::addColumn<int>("monthDay");
    QTest::addColumn<int>("dayTime");
    QTest::addColumn<bool>("nothingChosen");
    QTest::addColumn<QString>("expected");

    const QString W = catalogue::weekdays()[2].text;   // Ср
    const QString M = catalogue::monthDays()[13].text; // 14
    const QString T = catalogue::dayTimes()[0].text;   // Утро
    // Written out rather than taken from composer::lineBreak, so that a change of the constant
    // fails the comparison.
    const QString nl = QStringLiteral("\r\n");
    QTest::newRow("none") << -1 << -1 << -1 << true << nl + nl;
    QTest::newRow("weekday only") << 2 << -1 << -1 << false << nl + W + nl;
    QTest::newRow("day of month only") << -1 << 13 << -1 << false << nl + nl + M;
    QTest::newRow("time of day only") << -1 << -1 << 0 << false << T + nl + nl;
    QTest::newRow("weekday and day") << 2 << 13 << -1 << false << nl + W + nl + M;
    QTest::newRow("weekday and time") << 2 << -1 << 0 << false << T + nl + W + nl;
    QTest::newRow("day and time") << -1 << 13 << 0 << false << T + nl + nl + M;
    QTest::newRow("all three") << 2 << 13 << 0 << false << T + nl + W + nl + M;
    // The texts that end with a blank keep it, before a line break and at the very end.
    QTest::newRow("Вс, 1, Ночь") << 6 << 0 << 3 << false
                                 << catalogue::dayTimes()[3].text + nl + catalogue::weekdays()[6].text + nl
            + catalogue::monthDays()[0].text;
    QTest::newRow("last of each group") << 6 << 30 << 3 << false
                                        << catalogue::dayTimes()[3].text + nl + catalogue::weekdays()[6].text + nl
            + catalogue::monthDays()[30].text;
    // An index no button carries counts as no choice rather than reading past the catalogue.
    QTest::newRow("out of range") << 7 << 31 << 4 << true << nl + nl;
}

void TestComposer::compose()
{
    QFETCH(int, weekday);
    QFETCH(int, monthDay);
    QFETCH(int, dayTime);
    QFETCH(bool, nothingChosen);
    QFETCH(QString, expected);

    const composer::Prophecy prophecy = composer::compose(Choice {weekday, monthDay, dayTime});
    QCOMPARE(prophecy.text, expected);
    QCOMPARE(prophecy.nothingChosen, nothingChosen);
    // The count holds only while no catalogue text contains a line break itself.
    QCOMPARE(prophecy.text.count(composer::lineBreak), 2);
}

QTEST_GUILESS_MAIN(TestComposer)
#include "tst_composer.moc"
