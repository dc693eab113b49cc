#include "platform/motion.h"
#include "prediction/emblem.h"
#include "windowtest.h"

#include <QSignalSpy>
#include <qt_windows.h>

// The emblem and the blinking words follow Windows' animation setting, read at start and followed
// while the program runs.
class TestMotionWindows : public WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void followsChanges();
    void windowsFollow();
    void cleanupTestCase();

private:
    // As the Settings app and the Control Panel change it: stored and announced to every window.
    static bool setAnimation(bool on)
    {
        return SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<void *>(on ? TRUE : FALSE),
                                     SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    }
    static bool animation()
    {
        BOOL on = TRUE;
        SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &on, 0);
        return on != FALSE;
    }

    bool m_original = true;
};

void TestMotionWindows::initTestCase()
{
    m_original = animation();
    // Off before the program first asks: what it reads at start.
    QVERIFY(setAnimation(false));
    QVERIFY(!animation());
    QVERIFY(!platform::Motion::instance()->wanted());
}

void TestMotionWindows::followsChanges()
{
    platform::Motion *motion = platform::Motion::instance();
    QSignalSpy changes(motion, &platform::Motion::wantedChanged);
    QVERIFY(setAnimation(true));
    QTRY_VERIFY(motion->wanted());
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.takeFirst().constFirst().toBool(), true);

    QVERIFY(setAnimation(false));
    QTRY_VERIFY(!motion->wanted());
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.takeFirst().constFirst().toBool(), false);

    // Another setting changing says nothing about motion.
    QVERIFY(SystemParametersInfoW(SPI_SETBEEP, TRUE, nullptr, SPIF_SENDCHANGE));
    QTest::qWait(100);
    QCOMPARE(changes.size(), 0);
}

void TestMotionWindows::windowsFollow()
{
    Emblem *emblem = window->emblem();
    QVERIFY(!emblem->timer()->isActive());
    AboutWindow *about = openAbout();
    QVERIFY(about);
    QVERIFY(setAnimation(true));
    QTRY_VERIFY(emblem->timer()->isActive());
    QVERIFY(about->blinkTimer()->isActive());
    QVERIFY(setAnimation(false));
    QTRY_VERIFY(!emblem->timer()->isActive());
    QVERIFY(!about->blinkTimer()->isActive());
    QCOMPARE(emblem->frameIndex(), 0);
}

void TestMotionWindows::cleanupTestCase()
{
    setAnimation(m_original);
}

QTEST_MAIN(TestMotionWindows)
#include "tst_motion_windows.moc"
