#include "environmentguard.h"
#include "platform/desktopsettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// The GTK and KDE settings files, read for the desktop's animation preference before any window
// shows: what they say, and that nothing in their place can hold up or bloat the start.
class TestDesktopSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void whatTheFilesSay_data();
    void whatTheFilesSay();
    void whatCannotBeRead_data();
    void whatCannotBeRead();

private:
    // Reads with the scratch folder as the user's only configuration folder.
    bool animationsWanted();
    void write(const QString &path, const QByteArray &content);

    std::unique_ptr<QTemporaryDir> m_config;
};

void TestDesktopSettings::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    QVERIFY(QDir(m_config->path()).mkpath(QStringLiteral("gtk-4.0")));
    QVERIFY(QDir(m_config->path()).mkpath(QStringLiteral("gtk-3.0")));
}

bool TestDesktopSettings::animationsWanted()
{
    EnvironmentGuard environment;
    environment.set("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
    environment.set("XDG_CONFIG_DIRS", m_config->filePath(QStringLiteral("none")).toLocal8Bit());
    return platform::desktopsettings::animationsWanted();
}

void TestDesktopSettings::write(const QString &path, const QByteArray &content)
{
    QFile file(m_config->filePath(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

void TestDesktopSettings::whatTheFilesSay_data()
{
    QTest::addColumn<QByteArray>("gtk4");
    QTest::addColumn<QByteArray>("gtk3");
    QTest::addColumn<QByteArray>("kde");
    QTest::addColumn<bool>("wanted");
    QTest::newRow("nothing said") << QByteArray() << QByteArray() << QByteArray() << true;
    QTest::newRow("GTK 3 off") << QByteArray() << QByteArray("[Settings]\ngtk-enable-animations=false\n")
                               << QByteArray() << false;
    QTest::newRow("GTK 3 off as 0") << QByteArray() << QByteArray("[Settings]\ngtk-enable-animations=0\n")
                                    << QByteArray() << false;
    QTest::newRow("GTK 3 off, blanks and CR LF")
        << QByteArray() << QByteArray("# mine\r\n[Settings]\r\ngtk-enable-animations = FALSE\r\n") << QByteArray()
        << false;
    QTest::newRow("GTK 4 on over GTK 3 off")
        << QByteArray("[Settings]\ngtk-enable-animations=true\n")
        << QByteArray("[Settings]\ngtk-enable-animations=false\n") << QByteArray() << true;
    QTest::newRow("key in another group")
        << QByteArray() << QByteArray("[Other]\ngtk-enable-animations=false\n") << QByteArray() << true;
    QTest::newRow("GTK file without the key")
        << QByteArray() << QByteArray("[Settings]\ngtk-theme-name=Adwaita\n") << QByteArray() << true;
    QTest::newRow("KDE speed 0") << QByteArray() << QByteArray() << QByteArray("[KDE]\nAnimationDurationFactor=0\n")
                                 << false;
    QTest::newRow("KDE slow") << QByteArray() << QByteArray() << QByteArray("[KDE]\nAnimationDurationFactor=0.5\n")
                              << true;
    QTest::newRow("KDE speed not a number")
        << QByteArray() << QByteArray() << QByteArray("[KDE]\nAnimationDurationFactor=fast\n") << true;
}

void TestDesktopSettings::whatTheFilesSay()
{
    QFETCH(QByteArray, gtk4);
    QFETCH(QByteArray, gtk3);
    QFETCH(QByteArray, kde);
    QFETCH(bool, wanted);
    if (!gtk4.isEmpty())
        write(QStringLiteral("gtk-4.0/settings.ini"), gtk4);
    if (!gtk3.isEmpty())
        write(QStringLiteral("gtk-3.0/settings.ini"), gtk3);
    if (!kde.isEmpty())
        write(QStringLiteral("kdeglobals"), kde);
    QCOMPARE(animationsWanted(), wanted);
}

// Whatever stands where GTK 4 keeps its file, GTK 3's file behind it says animations are off. A
// thing that cannot be read as a settings file says nothing, so GTK 3's word holds; it must come
// at once, where a blocking open or a whole read would hang or take seconds.
void TestDesktopSettings::whatCannotBeRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("wanted");
    QTest::newRow("FIFO nobody writes to") << "fifo" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("1 GiB file") << "huge" << false;
    QTest::newRow("binary garbage") << "garbage" << false;
    QTest::newRow("symbolic link to itself") << "loop" << false;
    QTest::newRow("unreadable") << "unreadable" << false;
    // Too large to be a desktop's, though it starts like one: it says nothing, GTK 3's word holds.
    QTest::newRow("1 GiB file that says on") << "huge on" << false;
}

void TestDesktopSettings::whatCannotBeRead()
{
    QFETCH(QString, kind);
    QFETCH(bool, wanted);
    write(QStringLiteral("gtk-3.0/settings.ini"), "[Settings]\ngtk-enable-animations=false\n");
    const QString path = m_config->filePath(QStringLiteral("gtk-4.0/settings.ini"));
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind.startsWith(QLatin1String("huge"))) {
        write(QStringLiteral("gtk-4.0/settings.ini"),
              kind.endsWith(QLatin1String("on")) ? "[Settings]\ngtk-enable-animations=true\n" : "");
        QFile file(path);
        QVERIFY(file.resize(qint64(1) << 30)); // sparse: no disk space taken
    } else if (kind == QLatin1String("garbage")) {
        QByteArray bytes;
        for (int i = 0; i < 4096; ++i)
            bytes.append(char((i * 7919) % 256));
        write(QStringLiteral("gtk-4.0/settings.ini"), bytes);
    } else if (kind == QLatin1String("loop")) {
        QCOMPARE(::symlink(name.constData(), name.constData()), 0);
    } else if (kind == QLatin1String("unreadable")) {
        if (::geteuid() == 0)
            QSKIP("root reads any file");
        write(QStringLiteral("gtk-4.0/settings.ini"), "[Settings]\ngtk-enable-animations=true\n");
        QVERIFY(QFile::setPermissions(path, {}));
    }
    QElapsedTimer timer;
    timer.start();
    const bool actual = animationsWanted();
    QVERIFY2(timer.elapsed() < 500, qPrintable(QStringLiteral("took %1 ms").arg(timer.elapsed())));
    QCOMPARE(actual, wanted);
}

QTEST_GUILESS_MAIN(TestDesktopSettings)
#include "tst_desktopsettings.moc"
