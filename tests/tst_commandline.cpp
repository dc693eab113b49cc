/*
 * Runs the built program with various arguments and checks its exit code and both output streams,
 * then tests in-process how the platform preference is chosen and handed on. The first part starts
 * a separate process with no display in its environment, so an answer has to come without a
 * window. The second sets the display variables and calls startup::preferredPlatform, then
 * startup::applyPreferredPlatform, which puts the preference into argc and argv.
 */
#include "app/platformchoice.h"
#include "environmentguard.h"
#include "identity/programinfo.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

// X11 and Wayland are choices on Linux and its kin only; Windows and macOS have one platform each,
// whatever DISPLAY and WAYLAND_DISPLAY say.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
constexpr bool unixDesktop = false;
#else
constexpr bool unixDesktop = true;
#endif

// The program's command line, read before any window exists, and the platform it then asks Qt for.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void preferredPlatform_data();
    void preferredPlatform();
    void preferenceReachesQt();
};

void TestCommandLine::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    // The version is escaped because its dots would otherwise match any character.
    const QString version = QStringLiteral("^qel-predictions %1\\n$").arg(QRegularExpression::escape(program::version));
    // Three lookaheads from the start of the text let the options appear in any order. They span
    // lines only because the match is made with DotMatchesEverythingOption.
    const QString help = QStringLiteral("^(?=.*-h, --help)(?=.*-v, --version)(?=.*-platform)");
    // Neither gap can match a line break, so the message has to be one line that names the
    // offending argument.
    const QString oneLineError = QStringLiteral("^qel-predictions: [^\\n]*%1[^\\n]*\\n$");
    QTest::newRow("--version") << QStringList {"--version"} << 0 << version << "^$";
    QTest::newRow("-v") << QStringList {"-v"} << 0 << version << "^$";
    QTest::newRow("--help") << QStringList {"--help"} << 0 << help << "^$";
    QTest::newRow("-h") << QStringList {"-h"} << 0 << help << "^$";
    // The values "xcb" and "fusion" must be taken with their options and not as files, and the
    // version has to be printed although xcb has no display to connect to.
    QTest::newRow("after Qt's options") << QStringList {"-platform", "xcb", "-style", "fusion", "--version"} << 0
                                        << version << "^$";
    QTest::newRow("unknown option") << QStringList {"--frobnicate"} << 2 << "^$" << oneLineError.arg("frobnicate");
    QTest::newRow("unknown short option") << QStringList {"-x"} << 2 << "^$" << oneLineError.arg("x");
    QTest::newRow("a file") << QStringList {"prophecy.txt"} << 2 << "^$" << oneLineError.arg("prophecy\\.txt");
    QTest::newRow("Qt option without its value")
        << QStringList {"-platform"} << 2 << "^$" << oneLineError.arg("platform");
    // The file makes the whole command line an error, even though --version comes before it.
    QTest::newRow("a file and --version")
        << QStringList {"--version", "prophecy.txt"} << 2 << "^$" << oneLineError.arg("prophecy\\.txt");
}

void TestCommandLine::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, since a platform set there, such as offscreen, would let the
    // program start without a display.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(QEL_PROGRAM)), arguments);
    // This is also false when the program could not be started at all.
    QVERIFY(program.waitForFinished(30000));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == exitCode, qPrintable(out + err));
    const auto matches = [](const QString &pattern, const QString &text) {
        return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(text).hasMatch();
    };
    QVERIFY2(matches(output, out), qPrintable(out));
    QVERIFY2(matches(error, err), qPrintable(err));
}

void TestCommandLine::preferredPlatform_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("qpaPlatform");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("X11 session") << ":0"
                                 << ""
                                 << "" << QStringList() << "";
    // The list names the platforms in the order in which Qt tries them. It is expected only when
    // both displays are set and neither the environment nor the arguments choose a platform; an
    // empty result leaves the choice to Qt.
    QTest::newRow("Wayland session with XWayland") << ":0"
                                                   << "wayland-0"
                                                   << "" << QStringList() << "xcb;wayland";
    QTest::newRow("Wayland without XWayland") << ""
                                              << "wayland-0"
                                              << "" << QStringList() << "";
    QTest::newRow("chosen in the environment") << ":0"
                                               << "wayland-0"
                                               << "wayland" << QStringList() << "";
    QTest::newRow("chosen with -platform") << ":0"
                                           << "wayland-0"
                                           << "" << QStringList {"-platform", "wayland"} << "";
    QTest::newRow("chosen with --platform") << ":0"
                                            << "wayland-0"
                                            << "" << QStringList {"--platform", "wayland"} << "";
    QTest::newRow("other Qt options") << ":0"
                                      << "wayland-0"
                                      << "" << QStringList {"-style", "fusion"} << "xcb;wayland";
}

void TestCommandLine::preferredPlatform()
{
    QFETCH(QString, display);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, qpaPlatform);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    EnvironmentGuard environment;
    environment.set("DISPLAY", display.toLocal8Bit());
    environment.set("WAYLAND_DISPLAY", waylandDisplay.toLocal8Bit());
    environment.set("QT_QPA_PLATFORM", qpaPlatform.toLocal8Bit());
    // The rows give the results for X11 and Wayland desktops; elsewhere no preference is expected
    // in any of them.
    if (!unixDesktop)
        expected.clear();
    const QByteArray platform = startup::preferredPlatform(QStringList {"qel-predictions"} + arguments);
    QCOMPARE(QString::fromLatin1(platform), expected);
}

// The preference goes to QApplication as its -platform option, after the user's arguments.
void TestCommandLine::preferenceReachesQt()
{
    EnvironmentGuard environment;
    environment.set("DISPLAY", ":0");
    environment.set("WAYLAND_DISPLAY", "wayland-0");
    environment.set("QT_QPA_PLATFORM", {});
    // The arguments are writable arrays because argv holds plain char pointers, to which string
    // literals do not convert.
    char program[] = "qel-predictions";
    char style[] = "-style";
    char fusion[] = "fusion";
    char *original[] = {program, style, fusion, nullptr};
    int argc = 3;
    char **argv = original;
    // Where unixDesktop holds, argc has to grow from 3 to 5. The original array has no room for
    // that, so the results are read through argv and not through original.
    startup::applyPreferredPlatform(argc, argv);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QStringList expected {"qel-predictions", "-style", "fusion"};
    if (unixDesktop)
        expected << "-platform"
                 << "xcb;wayland";
    QCOMPARE(arguments, expected);
    // The list must still end with a null pointer, as C and C++ promise for argv.
    QCOMPARE(argv[argc], nullptr);
}

// The QCoreApplication created here needs no display, and applicationDirPath above depends on it.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
