/*
 * Runs the real program as a child process and judges it from outside, by exit status, exit code
 * and output. One group of tests expects a short message and exit code 1 when no display can be
 * reached or the platform name is unknown; the last expects the program to keep running on a
 * platform that needs no display. initTestCase() must run first, since the data rows take their
 * unreachable X display and dead Wayland socket from it. start() gives each child a controlled
 * environment, so the desktop session running the tests doesn't decide the result.
 */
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
    void unknownPlatformIsNamed_data();
    void unknownPlatformIsNamed();
    void chosenPlatformStillStarts();

private:
    void start(QProcess &program, const Variables &variables, const QStringList &arguments = {}) const;

    // Serves as the child's XDG_RUNTIME_DIR and holds the dead socket; the directory is deleted
    // together with the test object.
    QTemporaryDir scratch;
    QString freeDisplay;
    QString deadSocket;
};

void TestStartup::initTestCase()
{
    QVERIFY(scratch.isValid());
    // An X server on display N listens at /tmp/.X11-unix/XN, so a number without that file has no
    // local server there. If X4711 exists and X4712 does not, the result is ":4712".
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
    // bind() creates the socket file. As listen() is never called, connections are refused, and
    // close() leaves the file in place.
    QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
}

// Returns without waiting, so callers must wait for the process themselves before they read its
// result.
void TestStartup::start(QProcess &program, const Variables &variables, const QStringList &arguments) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These would otherwise leak in from the tester's own session and let the child find a working
    // display or another platform.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch.path());
    // Goes last, so that a row can set again what was removed above.
    for (auto it = variables.begin(); it != variables.end(); ++it)
        env.insert(it.key(), it.value());
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QEL_PROGRAM), arguments);
}

void TestStartup::noDisplayEndsWithAMessage_data()
{
    QTest::addColumn<Variables>("variables");
    QTest::addColumn<bool>("wayland"); // needs Qt's Wayland plugin to mean what it says

    QTest::newRow("no display") << Variables {} << false;
    QTest::newRow("X display without a server") << Variables {{"DISPLAY", freeDisplay}} << false;
    QTest::newRow("X chosen, no server") << Variables {{"DISPLAY", freeDisplay}, {"QT_QPA_PLATFORM", "xcb"}} << false;
    // A relative name is looked up in XDG_RUNTIME_DIR, here the scratch directory, which has no
    // such file. The next row passes an absolute path, which is used as it is.
    QTest::newRow("Wayland socket that does not exist")
        << Variables {{"WAYLAND_DISPLAY", "wayland-none"}, {"XDG_SESSION_TYPE", "wayland"}} << true;
    QTest::newRow("Wayland socket with no compositor")
        << Variables {{"WAYLAND_DISPLAY", deadSocket}, {"QT_QPA_PLATFORM", "wayland"}} << true;
}

void TestStartup::noDisplayEndsWithAMessage()
{
    // The alias is needed: the comma in QMap<QString, QString> would split the macro's arguments.
    QFETCH(Variables, variables);
    QFETCH(bool, wayland);
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so";
    if (wayland && !QFile::exists(plugin))
        QSKIP("Qt's Wayland plugin is not installed (scripts/install-deps.sh --test installs it)");

    QProcess program;
    start(program, variables);
    QVERIFY(program.waitForFinished(30000));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    // Checked before the exit code because an abort, which is how Qt itself ends when no platform
    // plugin loads, counts as a crash and leaves no meaningful code.
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(errors));
    QCOMPARE(program.exitCode(), 1);
    // In Russian, as everything else the program says; nothing of Qt's plugin noise.
    QVERIFY2(errors.startsWith(QStringLiteral("qel-predictions: не найден графический сеанс ("))
                 && errors.endsWith(QStringLiteral(").\nЗапустите программу из сеанса рабочего стола.\n"))
                 && errors.count(QLatin1Char('\n')) == 2,
             qPrintable(errors));
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

// A platform no plugin provides is named, with those Qt offers, as Qt itself would; it is not
// mistaken for a missing session.
void TestStartup::unknownPlatformIsNamed_data()
{
    QTest::addColumn<Variables>("variables");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");

    const QString one = QStringLiteral("платформа Qt «nosuchplatform» не найдена");
    QTest::newRow("-platform") << Variables {} << QStringList {"-platform", "nosuchplatform"} << one;
    QTest::newRow("-platform on a display")
        << Variables {{"DISPLAY", freeDisplay}} << QStringList {"-platform", "nosuchplatform"} << one;
    QTest::newRow("QT_QPA_PLATFORM") << Variables {{"QT_QPA_PLATFORM", "nosuchplatform"}} << QStringList {} << one;
    // Qt reads the semicolon as a separator between platforms to try in turn, so both names must
    // be reported, in the plural wording.
    QTest::newRow("two unknown") << Variables {} << QStringList {"-platform", "nosuch;nonesuch"}
                                 << "платформы Qt «nosuch», «nonesuch» не найдены";
}

void TestStartup::unknownPlatformIsNamed()
{
    QFETCH(Variables, variables);
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    QProcess program;
    start(program, variables, arguments);
    QVERIFY(program.waitForFinished(30000));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(errors));
    QCOMPARE(program.exitCode(), 1);
    // The list of platforms must stay on one line and contain offscreen as a whole word; the
    // others may vary with the Qt installation. The name is escaped so that it matches literally.
    const QRegularExpression expected(
        QStringLiteral("^qel-predictions: %1\\.\nДоступные платформы: [^\n]*\\boffscreen\\b[^\n]*\\.\n$")
            .arg(QRegularExpression::escape(named)));
    QVERIFY2(expected.match(errors).hasMatch(), qPrintable(errors));
}

void TestStartup::chosenPlatformStillStarts()
{
    // offscreen needs no display, whatever DISPLAY says; a start that failed would end at once.
    QProcess program;
    start(program, {{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", freeDisplay}});
    // Needed before the next check: waitForFinished() also returns false for a process that never
    // started, which would pass for one still running.
    QVERIFY(program.waitForStarted());
    QVERIFY2(!program.waitForFinished(1000), program.readAllStandardError().constData());
    program.kill();
    // Lets the killed process be reaped before QProcess is destroyed.
    program.waitForFinished();
}

// Uses QCoreApplication, so the test itself runs without a display.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
