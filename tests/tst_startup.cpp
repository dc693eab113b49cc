#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using Variables = QMap<QString, QString>; // an empty value removes the variable

// Starts the built program the way a user's shell would, on a display or none.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void noDisplayEndsWithAMessage_data();
    void noDisplayEndsWithAMessage();
    void chosenPlatformStillStarts();

private:
    void start(QProcess &program, const Variables &variables) const;

    QTemporaryDir scratch;
    QString freeDisplay;
    QString deadSocket;
};

void TestStartup::initTestCase()
{
    QVERIFY(scratch.isValid());
    for (int number = 4711; freeDisplay.isEmpty(); ++number) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            freeDisplay = QStringLiteral(":%1").arg(number);
    }

    // What a compositor that died leaves behind: a socket file nobody listens on.
    deadSocket = QDir(scratch.path()).filePath(QStringLiteral("wayland-dead"));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(deadSocket).constData(), sizeof(address.sun_path));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
}

void TestStartup::start(QProcess &program, const Variables &variables) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch.path());
    for (auto it = variables.begin(); it != variables.end(); ++it)
        env.insert(it.key(), it.value());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QEL_PROGRAM), {});
}

void TestStartup::noDisplayEndsWithAMessage_data()
{
    QTest::addColumn<Variables>("variables");
    QTest::addColumn<bool>("wayland"); // needs Qt's Wayland plugin to mean what it says

    QTest::newRow("no display") << Variables {} << false;
    QTest::newRow("X display without a server") << Variables {{"DISPLAY", freeDisplay}} << false;
    QTest::newRow("X chosen, no server") << Variables {{"DISPLAY", freeDisplay}, {"QT_QPA_PLATFORM", "xcb"}} << false;
    QTest::newRow("Wayland socket that does not exist")
        << Variables {{"WAYLAND_DISPLAY", "wayland-none"}, {"XDG_SESSION_TYPE", "wayland"}} << true;
    QTest::newRow("Wayland socket with no compositor")
        << Variables {{"WAYLAND_DISPLAY", deadSocket}, {"QT_QPA_PLATFORM", "wayland"}} << true;
}

void TestStartup::noDisplayEndsWithAMessage()
{
    QFETCH(Variables, variables);
    QFETCH(bool, wayland);
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so";
    if (wayland && !QFile::exists(plugin))
        QSKIP("Qt's Wayland plugin is not installed (scripts/install-deps.sh --test installs it)");

    QProcess program;
    start(program, variables);
    QVERIFY(program.waitForFinished(30000));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(errors));
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(errors.contains("qel-predictions: no graphical session found (")
                 && errors.endsWith(").\nStart it from a desktop session.\n"),
             qPrintable(errors));
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

void TestStartup::chosenPlatformStillStarts()
{
    // offscreen needs no display, whatever DISPLAY says; a start that failed would end at once.
    QProcess program;
    start(program, {{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", freeDisplay}});
    QVERIFY(program.waitForStarted());
    QVERIFY2(!program.waitForFinished(1000), program.readAllStandardError().constData());
    program.kill();
    program.waitForFinished();
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
