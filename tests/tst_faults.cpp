#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The desktop's services taken away one at a time from under the busy program (tests/busy_session):
// it goes on without a bus, and ends with one line in Russian and status 1 when its display goes.

namespace {

const QString lostDisplay
    = QStringLiteral("qel-predictions: графический сеанс закрылся или перестал отвечать, программа завершается.\n");

// The desktop's accessibility bus launcher as Qt meets it on the session bus: it names the address
// of the accessibility bus, a bus of its own that the test can take away.
class AccessibilityBusLauncher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")

public:
    explicit AccessibilityBusLauncher(const QString &address) : m_address(address) { }

public slots:
    QString GetAddress() const { return m_address; }

private:
    QString m_address;
};

// A service the test starts, taken down however the test ends.
struct Service
{
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    ~Service()
    {
        process->kill();
        process->waitForFinished(10000);
    }
};

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void serviceGoesAway_data();
    void serviceGoesAway();

private:
    // Starts a program that prints a line once it serves (a display number, a bus address).
    QString start(Service &service, const QString &program, const QStringList &arguments, bool waitForLine);

    QTemporaryDir m_scratch;
    QString m_xvfb;
    QString m_weston;
    QString m_dbusDaemon;
};

void TestFaults::initTestCase()
{
    m_xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    m_weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    m_dbusDaemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (m_xvfb.isEmpty() || m_weston.isEmpty() || m_dbusDaemon.isEmpty())
        QFAIL("Xvfb, weston and dbus-daemon are needed: scripts/install-deps.sh --test installs them");
    QVERIFY(m_scratch.isValid());
    QVERIFY(QFile::setPermissions(m_scratch.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QString TestFaults::start(Service &service, const QString &program, const QStringList &arguments, bool waitForLine)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_scratch.path());
    service.process->setProcessEnvironment(env);
    service.process->start(program, arguments);
    if (!waitForLine)
        return {};
    while (!service.process->canReadLine() && service.process->waitForReadyRead(10000)) { }
    return QString::fromLocal8Bit(service.process->readLine()).trimmed();
}

void TestFaults::serviceGoesAway_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("killed");
    QTest::addColumn<bool>("goesOn");
    for (const char *platform : {"xcb", "wayland"}) {
        QTest::addRow("%s: the accessibility bus", platform) << platform << "accessibility bus" << true;
        QTest::addRow("%s: the session bus", platform) << platform << "session bus" << true;
        QTest::addRow("%s: the display", platform) << platform << "display" << false;
    }
}

void TestFaults::serviceGoesAway()
{
    QFETCH(QString, platform);
    QFETCH(QString, killed);
    QFETCH(bool, goesOn);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "AT_SPI_BUS_ADDRESS"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_scratch.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);

    Service display;
    if (platform == QLatin1String("xcb")) {
        const QString number = start(
            display, m_xvfb,
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp")},
            true);
        QVERIFY2(!number.isEmpty(), "Xvfb reported no display");
        env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + number);
    } else {
        const QString socket = QStringLiteral("qel-faults");
        start(display, m_weston,
              {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + socket,
               QStringLiteral("--idle-time=0"), QStringLiteral("--no-config")},
              false);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_scratch.filePath(socket)), 10000);
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    }
    const QStringList busArguments {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                    QStringLiteral("--print-address=1")};
    Service sessionBus;
    const QString sessionAddress = start(sessionBus, m_dbusDaemon, busArguments, true);
    Service accessibilityBus;
    AccessibilityBusLauncher launcher(start(accessibilityBus, m_dbusDaemon, busArguments, true));
    const QString connectionName = QStringLiteral("session bus for %1").arg(QLatin1String(QTest::currentDataTag()));
    {
        QDBusConnection bus = QDBusConnection::connectToBus(sessionAddress, connectionName);
        QVERIFY2(bus.isConnected(), qPrintable(sessionAddress));
        QVERIFY(bus.registerObject(QStringLiteral("/org/a11y/bus"), &launcher, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.a11y.Bus")));
    }
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress);
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QEL_BUSY_SESSION));
    // The test's event loop runs meanwhile: it answers the program's question for the address.
    QTRY_VERIFY2_WITH_TIMEOUT(program.canReadLine() || program.state() == QProcess::NotRunning,
                              qPrintable(QString::fromLocal8Bit(program.readAllStandardError())), 15000);
    QCOMPARE(program.readLine(), QByteArray("ready\n"));
    QDBusConnection::disconnectFromBus(connectionName);

    Service &service = killed == QLatin1String("display") ? display
        : killed == QLatin1String("session bus")          ? sessionBus
                                                          : accessibilityBus;
    service.process->kill();
    QVERIFY(service.process->waitForFinished(10000));
    if (goesOn) {
        // Still running, and still serving its display: it notices the display go next, as only an
        // event loop at work can.
        QVERIFY2(!program.waitForFinished(2000), qPrintable(QString::fromLocal8Bit(program.readAllStandardError())));
        display.process->kill();
    }
    QVERIFY(program.waitForFinished(10000));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    // Qt's own exit: status 1 on X11, and on Wayland 1 up to Qt 6.4, 255 from Qt 6.8 on.
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(errors));
    QVERIFY(program.exitCode() != 0);
    // Once, whatever else follows at exit (the sanitizer build's leak report).
    QVERIFY2(errors.count(lostDisplay) == 1, qPrintable(errors));
    QVERIFY2(!errors.contains(QLatin1String("connection broke")), qPrintable(errors));
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
