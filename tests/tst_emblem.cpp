#include "identity/programinfo.h"
#include "modalcatcher.h"
#include "prediction/emblem.h"
#include "windowtest.h"

#include <QRegularExpression>

class TestEmblem : public WindowTest
{
    Q_OBJECT

private slots:
    void startsCalm();
    void cycle();
    void timerDrivesTheCycle();
    void clickShowsContact_data();
    void clickShowsContact();

private:
    Emblem *emblem() const { return window->emblem(); }
    bool shows(const char *picture) const
    {
        const QImage expected(QStringLiteral(":/emblem/%1.gif").arg(QLatin1String(picture)));
        return emblem()->pixmap().toImage().convertToFormat(expected.format()) == expected;
    }
};

void TestEmblem::startsCalm()
{
    // As the window is shown, before the first tick: the fixture's window may have ticked already
    // where showing and activating a window takes longer than a tick (on Windows, under Wine).
    {
        PredictionWindow fresh;
        fresh.show();
        QCOMPARE(fresh.emblem()->frameIndex(), 0);
        const QImage calm(QStringLiteral(":/emblem/calm.gif"));
        QCOMPARE(fresh.emblem()->pixmap().toImage().convertToFormat(calm.format()), calm);
    }
    QCOMPARE(emblem()->objectName(), QStringLiteral("Image1"));
    QCOMPARE(emblem()->geometry(), QRect(147, 138, 19, 24));
    QCOMPARE(emblem()->pixmap().size(), QSize(19, 24));
    QCOMPARE(emblem()->cursor().shape(), Qt::CrossCursor);
    QCOMPARE(emblem()->focusPolicy(), Qt::NoFocus);
    QVERIFY(!emblem()->accessibleName().isEmpty());
    // One picture for a screen reader, not one per step of the cycle.
    QCOMPARE(window->findChildren<QLabel *>(QStringLiteral("Image1")).size(), 1);
    // Between the two buttons, on their top line.
    QCOMPARE(emblem()->y(), predictButton()->y());
    QVERIFY(emblem()->x() > predictButton()->geometry().right());
    QVERIFY(emblem()->geometry().right() < helpButton()->x());
}

void TestEmblem::cycle()
{
    emblem()->timer()->stop();
    // Steps 0, 8, 9, 10 are calm; odd ones up to 7 grimace; 2, 4, 6 grimace wide.
    const QImage calm(QStringLiteral(":/emblem/calm.gif"));
    const QImage grimace(QStringLiteral(":/emblem/grimace.gif"));
    const QImage wide(QStringLiteral(":/emblem/wide.gif"));
    QVERIFY(calm != grimace && grimace != wide && calm != wide);
    const QList<QImage> pictures {calm, grimace, wide, grimace, wide, grimace, wide, grimace, calm, calm, calm};

    // Each picture is decoded once and shared by every step that shows it.
    QHash<int, qint64> decoded; // step's picture → cache key seen first
    for (int tick = 1; tick <= 3 * 11 + 1; ++tick) {
        emblem()->animate();
        const int expected = tick % 11;
        QCOMPARE(emblem()->frameIndex(), expected);
        const QPixmap shown = emblem()->pixmap();
        QCOMPARE(shown.toImage().convertToFormat(calm.format()), pictures[expected]);
        const int picture = expected == 0 || expected >= 8 ? 0 : expected % 2 ? 1 : 2;
        QCOMPARE(decoded.value(picture, shown.cacheKey()), shown.cacheKey());
        decoded.insert(picture, shown.cacheKey());
    }
}

void TestEmblem::timerDrivesTheCycle()
{
    QCOMPARE(emblem()->timer()->interval(), 250);
    QVERIFY(emblem()->timer()->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(emblem()->frameIndex(), 1, 1000);
    QVERIFY(shows("grimace"));
}

void TestEmblem::clickShowsContact_data()
{
    QTest::addColumn<int>("ticks");
    QTest::newRow("calm, step 0") << 0;
    QTest::newRow("grimace, step 1") << 1;
    QTest::newRow("wide grimace, step 6") << 6;
    QTest::newRow("calm, step 10") << 10;
}

void TestEmblem::clickShowsContact()
{
    QFETCH(int, ticks);
    emblem()->timer()->stop();
    for (int i = 0; i < ticks; ++i)
        emblem()->animate();

    ModalCatcher catcher;
    QTest::mouseClick(emblem(), Qt::LeftButton, {}, QPoint(9, 12));
    QCOMPARE(catcher.boxes.size(), 1);
    ModalCatcher::Box box = catcher.boxes.first();
    QCOMPARE(box.text, QStringLiteral("     Жду Вас на ICQ ") + author::icqNumber);
    QVERIFY2(QRegularExpression(QStringLiteral("^ {5}Жду Вас на ICQ [1-9]\\d{8}$")).match(box.text).hasMatch(),
             qPrintable(box.text));
    QCOMPARE(box.title, QStringLiteral("Зорвиклин"));
    QCOMPARE(box.buttons.size(), 1);
    QCOMPARE(box.buttons.first().remove(QLatin1Char('&')), QStringLiteral("OK"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    // Closing the box changes nothing else.
    QCOMPARE(emblem()->frameIndex(), ticks);
    QVERIFY(resultBox()->toPlainText().isEmpty());
}

QTEST_MAIN(TestEmblem)
#include "tst_emblem.moc"
