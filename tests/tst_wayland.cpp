#include "app/application.h"
#include "childprocess.h"
#include "help/aboutwindow.h"
#include "prediction/emblem.h"
#include "prediction/predictionwindow.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

// Both windows on a Wayland compositor (weston, headless), asked for what a title bar or the
// compositor offers: maximized, full screen, minimized. A compositor ends a client that does not
// take the size it was given, so a child that survives has handled the request.

namespace {

// Shared by weston's --socket, the wait for the socket file and the child's WAYLAND_DISPLAY, which
// must all agree.
const QString socketName = QStringLiteral("qel-test");

// Counts what the compositor did to a window.
class Watcher : public QObject
{
public:
    explicit Watcher(QWidget *window) : m_window(window) { window->installEventFilter(this); }

    // Starts invalid (-1 x -1) and keeps the maximum of each dimension, so 300x200 followed by
    // 200x400 gives 300x400. It remembers a size the window has already left by the time a test
    // polls.
    QSize largest;
    int paints = 0;
    int shows = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            largest = largest.expandedTo(m_window->size());
        else if (event->type() == QEvent::Paint)
            ++paints;
        else if (event->type() == QEvent::Show)
            ++shows;
        // The event goes on to the window, which must still resize and paint as usual.
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

// Runs in a child on the compositor.
class ChildChecks : public QObject
{
    Q_OBJECT

private slots:
    void request_data();
    void request();
};

// The tags, such as "widened About full screen", must match the rows TestWayland builds, as the
// parent picks one by name.
void ChildChecks::request_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("state");
    for (const char *window : {"main", "About", "widened About"}) {
        QTest::addRow("%s maximized", window) << QString::fromLatin1(window) << int(Qt::WindowMaximized);
        QTest::addRow("%s full screen", window) << QString::fromLatin1(window) << int(Qt::WindowFullScreen);
        QTest::addRow("%s minimized", window) << QString::fromLatin1(window) << int(Qt::WindowMinimized);
    }
}

void ChildChecks::request()
{
    QFETCH(QString, window);
    QFETCH(int, state);
    // On another platform plugin the checks would say nothing about a Wayland compositor.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    PredictionWindow main;
    main.emblem()->timer()->stop();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QWidget *target = &main;
    if (window != QLatin1String("main")) {
        main.showAbout();
        target = main.aboutWindow();
        main.aboutWindow()->blinkTimer()->stop();
        if (window == QLatin1String("widened About"))
            main.aboutWindow()->widen();
    }
    QVERIFY(QTest::qWaitForWindowExposed(target));
    // The native window must have settled first, because its size becomes the baseline for every
    // later comparison.
    QTRY_COMPARE(target->windowHandle()->size(), target->minimumSize());
    const QSize fixed = target->size();
    Watcher watcher(target);

    // As the title bar's buttons do it.
    target->windowHandle()->setWindowStates(Qt::WindowStates(state));
    if (state == Qt::WindowMinimized) {
        if (target == &main) {
            main.showNormal();
        } else {
            // Help brings the About window back: a fresh surface, the same window.
            const int shows = watcher.shows;
            // The same object has to come back, otherwise the watcher would be counting events of
            // a window no longer in use.
            main.showAbout();
            QTRY_VERIFY(watcher.shows > shows);
            QCOMPARE(main.aboutWindow(), target);
            QVERIFY(QTest::qWaitForWindowExposed(target));
        }
    } else {
        // The compositor's size arrives, then the window asks to be normal again.
        QTRY_VERIFY_WITH_TIMEOUT(watcher.largest.width() > fixed.width(), 5000);
        // Only meaningful after the wait above: before the compositor answers, the window still
        // has its fixed size and neither state, and this would pass at once.
        QTRY_VERIFY_WITH_TIMEOUT(
            !(target->windowHandle()->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen))
                && target->size() == fixed,
            10000);
    }
    QCOMPARE(target->minimumSize(), fixed);
    QCOMPARE(target->maximumSize(), fixed);
    // A frame drawn after all that is still taken.
    const int paints = watcher.paints;
    // update() only schedules a paint, so the count is taken before it and then polled.
    target->update();
    QTRY_VERIFY(watcher.paints > paints);
    QTRY_COMPARE(target->windowHandle()->size(), fixed);
}

class TestWayland : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowsSurviveWhatTheCompositorOffers_data();
    void windowsSurviveWhatTheCompositorOffers();

private:
    // Declared before m_weston and so destroyed after it: the directory outlives the process
    // object that uses it.
    QTemporaryDir m_runtime;
    QProcess m_weston;
};

void TestWayland::initTestCase()
{
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    if (weston.isEmpty())
        QSKIP("weston is not installed");
    QVERIFY(m_runtime.isValid());
    // The XDG convention wants the runtime directory accessible to its owner alone.
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    m_weston.setProcessEnvironment(env);
    m_weston.setProcessChannelMode(QProcess::MergedChannels);
    m_weston.start(weston,
                   {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + socketName,
                    QStringLiteral("--idle-time=0"), QStringLiteral("--no-config")});
    const QString socket = m_runtime.path() + QLatin1Char('/') + socketName;
    // Ends on either outcome, so a weston that exits early does not use up the 20 seconds. That
    // case skips the whole test with weston's merged output as the reason.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket) || m_weston.state() == QProcess::NotRunning, 20000);
    if (m_weston.state() == QProcess::NotRunning)
        QSKIP(qPrintable(QStringLiteral("weston cannot start here: ") + QString::fromLocal8Bit(m_weston.readAll())));
}

void TestWayland::cleanupTestCase()
{
    // Also reached after a skip, when there may be no process to stop.
    if (m_weston.state() != QProcess::NotRunning) {
        m_weston.terminate();
        if (!m_weston.waitForFinished(10000))
            m_weston.kill();
    }
}

void TestWayland::windowsSurviveWhatTheCompositorOffers_data()
{
    QTest::addColumn<QString>("row");
    for (const char *window : {"main", "About", "widened About"}) {
        for (const char *state : {"maximized", "full screen", "minimized"}) {
            const QString row = QStringLiteral("%1 %2").arg(QLatin1String(window), QLatin1String(state));
            QTest::newRow(qPrintable(row)) << row;
        }
    }
}

void TestWayland::windowsSurviveWhatTheCompositorOffers()
{
    QFETCH(QString, row);
    // The windows draw into shared memory; Qt's EGL client integration would load Mesa's software
    // driver, whose allocations the leak checker reports once Mesa has unloaded it at exit.
    const child::Result result
        = child::run({QStringLiteral("request:") + row},
                     {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland")},
                      {QStringLiteral("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"), QStringLiteral("none")},
                      {QStringLiteral("WAYLAND_DISPLAY"), socketName},
                      {QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path()},
                      {QStringLiteral("DISPLAY"), QString()}});
    QVERIFY2(result.exitCode == 0, qPrintable(result.log));
}

int main(int argc, char *argv[])
{
    if (child::isChild()) {
        QApplication app(argc, argv);
        startup::setUpApplication();
        ChildChecks checks;
        return QTest::qExec(&checks, argc, argv);
    }
    // The parent creates no windows and needs no display of its own, so a QCoreApplication is
    // enough.
    QCoreApplication app(argc, argv);
    TestWayland test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland.moc"
