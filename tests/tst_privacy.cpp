#include "help/contactlinks.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// What a traced session did that a program which stores nothing and calls no server must not do.
struct Findings
{
    // Entries in this list and the next two are the process id, a blank and the whole trace line,
    // so that a failure message shows the offending call.
    QStringList writes;  // files opened for writing, created, renamed, removed or changed
    QStringList sockets; // sockets other than Unix sockets
    QStringList execs;   // programs started other than the launcher with one address
    QStringList urls;    // what the launcher was given, one entry per start
};

namespace {

// The strings of a strace line in order, with strace's escapes undone.
QStringList quotedStrings(const QString &line)
{
    // Works on bytes because strace escapes bytes, not characters: a Cyrillic letter arrives as
    // two octal escapes, and only the finished string can be decoded as UTF-8.
    const QByteArray bytes = line.toUtf8();
    QStringList strings;
    // The inner loop stops on the closing quote, so searching from the byte after it finds the
    // next opening quote and not the same one again.
    for (qsizetype i = bytes.indexOf('"'); i >= 0; i = bytes.indexOf('"', i + 1)) {
        QByteArray text;
        for (++i; i < bytes.size() && bytes[i] != '"'; ++i) {
            // A backslash that is the very last byte has nothing to escape and is kept as it
            // stands.
            if (bytes[i] != '\\' || i + 1 >= bytes.size()) {
                text += bytes[i];
                continue;
            }
            const char next = bytes[++i];
            if (next >= '0' && next <= '7') {
                // An octal escape has one to three digits: \320 gives byte 208, while \0 followed
                // by a letter ends after one digit.
                qsizetype end = i;
                while (end < bytes.size() && end < i + 3 && bytes[end] >= '0' && bytes[end] <= '7')
                    ++end;
                text += char(bytes.mid(i, end - i).toInt(nullptr, 8));
                // One short of the end, because the loop's own increment steps over the last
                // digit.
                i = end - 1;
            } else if (next == 'x') {
                // Two hexadecimal digits follow the x; skipping two leaves i on the second of them
                // for the loop to step past.
                text += char(bytes.mid(i + 1, 2).toInt(nullptr, 16));
                i += 2;
            } else {
                // A quote or a backslash stands for itself, and since it is consumed here an
                // escaped quote does not end the string.
                text += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
            }
        }
        strings.append(QString::fromUtf8(text));
    }
    return strings;
}

// The lines strace wrote for each process or thread, by id.
using Trace = QMap<qint64, QStringList>;

// strace splits a call that another event interrupts into "call(args <unfinished ...>" and
// "<... call resumed>rest"; put each back together so that no call escapes the rules.
QStringList joined(const QStringList &lines)
{
    static const QString unfinished = QStringLiteral(" <unfinished ...>");
    static const QRegularExpression resumed(QStringLiteral("^<\\.\\.\\. \\w+ resumed>"));
    QStringList calls;
    // One slot is enough: the lines come from a single thread, which can be inside only one call
    // at a time.
    QString pending;
    for (const QString &line : lines) {
        if (line.endsWith(unfinished)) {
            pending = line.chopped(unfinished.size());
        } else if (const QRegularExpressionMatch m = resumed.match(line); m.hasMatch() && !pending.isEmpty()) {
            // Example: "openat(AT_FDCWD, "/f", O_WRONLY|O_CREAT, 0600" and the rest ") = 3" become
            // one line that the call pattern in examine() matches.
            calls.append(pending + line.mid(m.capturedLength()));
            pending.clear();
        } else {
            calls.append(line);
        }
    }
    return calls;
}

// Goes over the trace twice: first to learn which ids were started by others, then from the
// parents down to the children, applying the rules line by line. The order matters, because
// whether a child counts depends on what its parent had become when it started it.
Findings examine(const Trace &trace, const QString &program, const QString &launcher)
{
    // Captures the name, the arguments and the result. The arguments are matched greedily, up to
    // the last closing bracket followed by an equals sign and a result. Lines that are no calls,
    // such as signals and exits, do not match and are skipped.
    static const QRegularExpression call(QStringLiteral("^(\\w+)\\((.*)\\)\\s+=\\s+(-?\\d+|0x[0-9a-f]+|\\?)"));
    // One of these flags anywhere among the arguments makes an open count as a write;
    // O_RDONLY|O_CLOEXEC contains none of them.
    static const QRegularExpression writeFlags(QStringLiteral("\\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND|TMPFILE)\\b"));
    // Calls that count by name alone once they succeed. bind is among them because binding a Unix
    // socket to a path creates a file there.
    static const QStringList changing {
        QStringLiteral("creat"),       QStringLiteral("mkdir"),        QStringLiteral("mkdirat"),
        QStringLiteral("rename"),      QStringLiteral("renameat"),     QStringLiteral("renameat2"),
        QStringLiteral("unlink"),      QStringLiteral("unlinkat"),     QStringLiteral("rmdir"),
        QStringLiteral("link"),        QStringLiteral("linkat"),       QStringLiteral("symlink"),
        QStringLiteral("symlinkat"),   QStringLiteral("mknod"),        QStringLiteral("mknodat"),
        QStringLiteral("truncate"),    QStringLiteral("chmod"),        QStringLiteral("fchmod"),
        QStringLiteral("fchmodat"),    QStringLiteral("chown"),        QStringLiteral("fchown"),
        QStringLiteral("lchown"),      QStringLiteral("fchownat"),     QStringLiteral("utime"),
        QStringLiteral("utimes"),      QStringLiteral("futimesat"),    QStringLiteral("utimensat"),
        QStringLiteral("setxattr"),    QStringLiteral("lsetxattr"),    QStringLiteral("fsetxattr"),
        QStringLiteral("removexattr"), QStringLiteral("lremovexattr"), QStringLiteral("fremovexattr"),
        QStringLiteral("bind"),
    };

    // Every process or thread is looked at from its start until it becomes the launcher; what the
    // launcher starts is its own business.
    static const QStringList starts {QStringLiteral("clone"), QStringLiteral("clone3"), QStringLiteral("fork"),
                                     QStringLiteral("vfork")};
    // Ids returned by the calls that start a process or thread. A failed call adds -1, which
    // matches no trace.
    QSet<qint64> children;
    for (const QStringList &lines : trace) {
        for (const QString &line : joined(lines)) {
            const QRegularExpressionMatch m = call.match(line);
            if (m.hasMatch() && starts.contains(m.captured(1)))
                children.insert(m.captured(3).toLongLong());
        }
    }
    QList<qint64> order; // parents before children
    for (auto it = trace.begin(); it != trace.end(); ++it) {
        // Whatever nobody in the trace started was started by strace itself. The rest joins the
        // list when its parent's starting call is reached.
        if (!children.contains(it.key()))
            order.append(it.key());
    }
    QSet<qint64> startedByLauncher;

    Findings found;
    // Walks by index because the list grows inside the loop; an append may move the elements and
    // would leave an iterator dangling.
    for (int next = 0; next < order.size(); ++next) {
        const qint64 pid = order[next];
        // True while the calls belong to the launcher, or to something it started, and are
        // therefore not judged.
        bool outside = startedByLauncher.contains(pid);
        // Lets the top process run the program under test once. For a child it is false from the
        // outset, so a child that runs the program again is reported.
        bool first = !children.contains(pid); // strace starting the program
        const QString where = QString::number(pid) + QLatin1Char(' ');
        for (const QString &line : joined(trace.value(pid))) {
            const QRegularExpressionMatch m = call.match(line);
            if (!m.hasMatch())
                continue;
            const QString name = m.captured(1);
            // Failures are printed as a negative number such as -1; a result of "?" counts as
            // success.
            const bool succeeded = !m.captured(3).startsWith(QLatin1Char('-'));
            // Stands before the test of outside, because the launcher's children must be marked as
            // well; skipping them first would leave their ids unmarked.
            if (starts.contains(name) && succeeded) {
                const qint64 child = m.captured(3).toLongLong();
                // An id without lines of its own has nothing to examine.
                if (trace.contains(child))
                    order.append(child);
                if (outside)
                    startedByLauncher.insert(child);
                continue;
            }
            if (outside)
                continue;
            const QStringList strings = quotedStrings(m.captured(2));
            if (name == QLatin1String("execve") || name == QLatin1String("execveat")) {
                const QStringList argv = strings.mid(1);
                // Clearing the flag makes a second start of the same program fall through to the
                // forbidden ones.
                if (first && strings.value(0) == program) {
                    first = false;
                } else if (strings.value(0) == launcher && argv.size() == 2) {
                    found.urls.append(argv[1]);
                    // A failed start leaves the process running the program's own code, so its
                    // later calls still count.
                    outside = succeeded;
                } else {
                    // Recorded whether or not the call succeeded, since this branch comes before
                    // the test for failure: the attempt alone breaks the rule.
                    found.execs.append(where + line);
                }
            } else if (!succeeded) {
                // Nothing was opened, created or connected.
            } else if (name.startsWith(QLatin1String("open"))) {
                // The prefix covers open and openat alike; reading is allowed.
                if (writeFlags.match(m.captured(2)).hasMatch())
                    found.writes.append(where + line);
            } else if (changing.contains(name)) {
                found.writes.append(where + line);
            } else if (name == QLatin1String("socket") && !m.captured(2).startsWith(QLatin1String("AF_UNIX,"))) {
                found.sockets.append(where + line);
            }
        }
    }
    return found;
}

// Builds a trace from lines that begin with a process id: "2 mkdir("/d", 0700) = 0" is filed under
// 2 without the id, the same shape as a line read from strace's files.
Trace fixture(const QStringList &lines)
{
    Trace trace;
    for (const QString &line : lines) {
        const int space = line.indexOf(QLatin1Char(' '));
        trace[line.left(space).toLongLong()].append(line.mid(space + 1));
    }
    return trace;
}

} // namespace

// Qt Test runs the slots in the order declared here, with initTestCase() before them and
// cleanupTestCase() after them, so the session slots find the result filled in.
class TestPrivacy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void rules_data();
    void rules();

    void sessionRanToTheEnd();
    void writesNoFile();
    void opensNoNetworkSocket();
    void startsNothingButTheLauncher();
    void handsEachAddressOverOnce();

private:
    // Declared first and so destroyed last: the folder is removed only after both process objects
    // are gone.
    QTemporaryDir scratch;
    QProcess xServer;
    QProcess session;
    QString launcher;
    Findings found;
};

// If a check fails here, Qt Test runs none of the test slots, so nothing is judged on an
// incomplete trace.
void TestPrivacy::initTestCase()
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (strace.isEmpty() || xvfb.isEmpty())
        QFAIL("strace and Xvfb are needed: scripts/install-deps.sh --test installs them");
    QVERIFY(scratch.isValid());
    const QDir dir(scratch.path());
    QVERIFY(dir.mkpath(QStringLiteral("bin")) && dir.mkpath(QStringLiteral("runtime"))
            && dir.mkpath(QStringLiteral("home")));
    // The runtime folder has to be accessible to its owner alone, as the XDG rules demand.
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // Stands in for the desktop's URL opener: one line per start, the argument count and each argument.
    launcher = dir.filePath(QStringLiteral("bin/xdg-open"));
    QFile script(launcher);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // One start with one address appends the line "1", a tab and the address. Each start writes
    // its line with a single printf in append mode, so starts that overlap add to the record
    // instead of replacing it.
    script.write("#!/bin/sh\n"
                 "line=\"$#\"\n"
                 "for a in \"$@\"; do line=\"$line\t$a\"; done\n"
                 "printf '%s\\n' \"$line\" >> \""
                 + QFile::encodeName(dir.filePath(QStringLiteral("launched"))) + "\"\n");
    // Closing writes out the buffer, and Linux refuses to execute a file that is still open for
    // writing.
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));

    // The real hand-over needs a real platform: offscreen opens no URL at all.
    xServer.start(xvfb,
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1024x768x24")});
    // Data may arrive in pieces, so the loop waits for a complete line; reading 99 then gives the
    // display name ":99".
    while (!xServer.canReadLine())
        QVERIFY2(xServer.waitForReadyRead(20000), "Xvfb reported no display");
    const QString display = QLatin1Char(':') + QString::fromLatin1(xServer.readLine().trimmed());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These could steer Qt to another platform or to the desktop the tests were started from.
    for (const char *name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    // Any write is found wherever it goes; a faulty build just leaves it here, not in the user's home.
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("bin")) + QLatin1Char(':') + env.value("PATH"));
    // A desktop session always has these. Without them Qt creates /tmp/runtime-<user>, and libdbus
    // starts a bus daemon of its own, which writes its address under ~/.dbus.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    // The address points into the scratch folder, where nothing in this test creates a bus: the
    // variable is set, but no one answers.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("runtime/bus")));
    // LeakSanitizer cannot work under a tracer; the other tests check for leaks.
    env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + ":detect_leaks=0");
    session.setProcessEnvironment(env);
    const QString prefix = dir.filePath(QStringLiteral("trace"));
    // -ff writes a file per process or thread, named after its id. -s 4096 keeps long strings
    // whole, since strace cuts them after 32 characters by default and an address could lose its
    // end. The calls listed singly take a descriptor instead of a path, so %file does not include
    // them.
    session.start(strace,
                  {QStringLiteral("-ff"), QStringLiteral("-qq"), QStringLiteral("-s"), QStringLiteral("4096"),
                   QStringLiteral("-e"),
                   QStringLiteral("trace=%file,%network,%process,fchmod,fchown,fsetxattr,fremovexattr"),
                   QStringLiteral("-o"), prefix, QStringLiteral(QEL_SESSION)});
    // Only the end is awaited here; how the session ended is judged by a slot of its own. strace
    // itself ends after the last process it follows, detached launchers included, so the files are
    // complete by then.
    QVERIFY(session.waitForFinished(90000));

    Trace trace;
    const QStringList files = dir.entryList({QStringLiteral("trace.*")}, QDir::Files);
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The id is the part after the last dot: trace.1234 is filed under 1234, the number that
        // the parent's starting call returned.
        trace.insert(name.section(QLatin1Char('.'), -1).toLongLong(),
                     QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }
    QVERIFY2(!trace.isEmpty(), session.readAllStandardError().constData());
    // The path is the one strace was told to run, so the first execve matches it literally.
    found = examine(trace, QStringLiteral(QEL_SESSION), launcher);
}

void TestPrivacy::cleanupTestCase()
{
    // Also reached when the preparation failed; if the server was never started, both calls have
    // nothing to do.
    xServer.terminate();
    xServer.waitForFinished();
}

void TestPrivacy::rules_data()
{
    // In these traces /p is the program under test and /l the launcher. Process 1 is the one
    // strace starts, and 3 is the child that clone returns.
    const QString start = QStringLiteral("1 execve(\"/p\", [\"/p\"], 0x7ffd) = 0");
    const QString launch = QStringLiteral("3 execve(\"/l\", [\"/l\", \"http://h\"], 0x7ffd) = 0");
    const QString forkLauncher = QStringLiteral("1 clone(child_stack=NULL, flags=SIGCHLD) = 3");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("counts"); // writes, sockets, execs, urls

    QTest::newRow("reading") << QStringList {start, "1 openat(AT_FDCWD, \"/f\", O_RDONLY|O_CLOEXEC) = 3"}
                             << QList<int> {0, 0, 0, 0};
    QTest::newRow("opened for writing")
        << QStringList {start, "1 openat(AT_FDCWD, \"/f\", O_WRONLY|O_CREAT|O_TRUNC|O_CLOEXEC, 0666) = 3"}
        << QList<int> {1, 0, 0, 0};
    QTest::newRow("opened for writing, split by strace")
        << QStringList {start, "1 openat(AT_FDCWD, \"/f\", O_WRONLY|O_CREAT, 0600 <unfinished ...>",
                        "1 <... openat resumed>) = 3"}
        << QList<int> {1, 0, 0, 0};
    QTest::newRow("read-write, old call")
        << QStringList {start, "1 open(\"/f\", O_RDWR) = 4"} << QList<int> {1, 0, 0, 0};
    // An open that failed with -1 changed nothing and is not counted.
    QTest::newRow("refused attempt") << QStringList {start, "1 openat(AT_FDCWD, \"/f\", O_WRONLY) = -1 EACCES (x)"}
                                     << QList<int> {0, 0, 0, 0};
    // Thread 2 is reached only through the result of clone3, so this row also checks that children
    // are followed.
    QTest::newRow("folder made in a thread")
        << QStringList {start, "1 clone3({flags=CLONE_VM|CLONE_THREAD}, 88) = 2", "2 mkdir(\"/d\", 0700) = 0"}
        << QList<int> {1, 0, 0, 0};
    QTest::newRow("renamed") << QStringList {start, "1 rename(\"/a\", \"/b\") = 0"} << QList<int> {1, 0, 0, 0};
    QTest::newRow("removed") << QStringList {start, "1 unlinkat(AT_FDCWD, \"/a\", 0) = 0"} << QList<int> {1, 0, 0, 0};
    QTest::newRow("unix socket") << QStringList {start, "1 socket(AF_UNIX, SOCK_STREAM|SOCK_CLOEXEC, 0) = 3"}
                                 << QList<int> {0, 0, 0, 0};
    QTest::newRow("internet socket") << QStringList {start, "1 socket(AF_INET6, SOCK_STREAM, IPPROTO_TCP) = 3"}
                                     << QList<int> {0, 1, 0, 0};
    QTest::newRow("netlink socket") << QStringList {start, "1 socket(AF_NETLINK, SOCK_RAW, NETLINK_ROUTE) = 3"}
                                    << QList<int> {0, 1, 0, 0};
    QTest::newRow("a shell") << QStringList {start, forkLauncher,
                                             "3 execve(\"/bin/sh\", [\"sh\", \"-c\", \"x\"], 0x1) = 0"}
                             << QList<int> {0, 0, 1, 0};
    QTest::newRow("launcher, two arguments")
        << QStringList {start, forkLauncher, "3 execve(\"/l\", [\"/l\", \"--x\", \"http://h\"], 0x1) = 0"}
        << QList<int> {0, 0, 1, 0};
    // Neither the launcher's own write nor the program its child 4 runs is counted; only the
    // address remains.
    QTest::newRow("launcher writes its record")
        << QStringList {start,
                        forkLauncher,
                        launch,
                        "3 openat(AT_FDCWD, \"/r\", O_WRONLY|O_CREAT|O_APPEND) = 3",
                        "3 clone(child_stack=NULL, flags=SIGCHLD) = 4",
                        "4 execve(\"/bin/x\", [\"x\"], 0x1) = 0"}
        << QList<int> {0, 0, 0, 1};
    // Process 3 is still the program's own until its execve, so the write counts although the
    // launcher follows.
    QTest::newRow("write before the launcher starts")
        << QStringList {start, forkLauncher, "3 openat(AT_FDCWD, \"/r\", O_WRONLY|O_CREAT, 0600) = 5", launch}
        << QList<int> {1, 0, 0, 1};
    QTest::newRow("program started again")
        << QStringList {start, "1 execve(\"/p\", [\"/p\"], 0x1) = 0"} << QList<int> {0, 0, 1, 0};
}

void TestPrivacy::rules()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, counts);
    // Only the numbers of entries are compared, in the order writes, sockets, execs, urls.
    const Findings seen = examine(fixture(lines), QStringLiteral("/p"), QStringLiteral("/l"));
    QCOMPARE(
        (QList<int> {int(seen.writes.size()), int(seen.sockets.size()), int(seen.execs.size()), int(seen.urls.size())}),
        counts);
}

// Guards the checks below: a session that broke off early would leave few calls in the trace, and
// the lists could be empty for that reason alone.
void TestPrivacy::sessionRanToTheEnd()
{
    QVERIFY2(session.exitStatus() == QProcess::NormalExit && session.exitCode() == 0,
             qPrintable(QString::fromLocal8Bit(session.readAllStandardError())));
}

void TestPrivacy::writesNoFile()
{
    QVERIFY2(found.writes.isEmpty(), qPrintable(found.writes.join(QLatin1Char('\n'))));
}

void TestPrivacy::opensNoNetworkSocket()
{
    QVERIFY2(found.sockets.isEmpty(), qPrintable(found.sockets.join(QLatin1Char('\n'))));
}

void TestPrivacy::startsNothingButTheLauncher()
{
    // Holds failed attempts too, as well as a launcher given anything but one address.
    QVERIFY2(found.execs.isEmpty(), qPrintable(found.execs.join(QLatin1Char('\n'))));
}

void TestPrivacy::handsEachAddressOverOnce()
{
    // In the order the session clicks the links.
    const QStringList expected {QString::fromLatin1(contactlinks::webSite().toEncoded()),
                                QString::fromLatin1(contactlinks::icqPage().toEncoded()),
                                QString::fromLatin1(contactlinks::mail().toEncoded())};
    // The order can be relied on here: examine() queues children in the order their parent started
    // them, not in the order they finished.
    QCOMPARE(found.urls, expected);

    // The launcher saw each address as its only argument; detached starts may finish in any order.
    QFile record(QDir(scratch.path()).filePath(QStringLiteral("launched")));
    QVERIFY(record.open(QIODevice::ReadOnly));
    QStringList launched = QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList wanted;
    // The leading 1 is the script's argument count.
    for (const QString &url : expected)
        wanted << QStringLiteral("1\t") + url;
    // Sorting drops the order but keeps duplicates, so an address opened twice still makes the
    // lists differ.
    launched.sort();
    wanted.sort();
    QCOMPARE(launched, wanted);
}

// A core application is enough: the windows belong to the session program, which runs as a process
// of its own.
QTEST_GUILESS_MAIN(TestPrivacy)
#include "tst_privacy.moc"
