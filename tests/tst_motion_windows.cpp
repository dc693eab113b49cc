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
    // Changed for this session only, never stored in the user's profile, and announced to every window
    // as the Settings app announces it: a killed run leaves the machine's settings as they were.
    static bool setAnimation(bool on)
    {
        if (!SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<void *>(on ? TRUE : FALSE), 0))
            return false;
        announce(SPI_SETCLIENTAREAANIMATION);
        return true;
    }
    static void announce(UINT setting)
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, setting, 0, SMTO_ABORTIFHUNG, 5000, &result);
    }
    static bool beep()
    {
        BOOL on = FALSE;
        SystemParametersInfoW(SPI_GETBEEP, 0, &on, 0);
        return on != FALSE;
    }
    static bool animation()
    {
        BOOL on = TRUE;
        SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &on, 0);
        return on != FALSE;
    }

    bool m_original = true;
    bool m_originalBeep = true;
};

void TestMotionWindows::initTestCase()
{
    m_original = animation();
    m_originalBeep = beep();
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
    QVERIFY(SystemParametersInfoW(SPI_SETBEEP, m_originalBeep ? FALSE : TRUE, nullptr, 0));
    announce(SPI_SETBEEP);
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

// Runs after a failed check too.
void TestMotionWindows::cleanupTestCase()
{
    setAnimation(m_original);
    SystemParametersInfoW(SPI_SETBEEP, m_originalBeep ? TRUE : FALSE, nullptr, 0);
    announce(SPI_SETBEEP);
}

QTEST_MAIN(TestMotionWindows)
#include "tst_motion_windows.moc"
