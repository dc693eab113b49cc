#include "app/runningmark.h"

#include <QtTest>

// The installer builds the same name from the folder it installs into: a difference here lets an
// install or an uninstall run over a copy of the program that is open.
class TestRunningMark : public QObject
{
    Q_OBJECT

private slots:
    void nameOfFolder_data();
    void nameOfFolder();
};

void TestRunningMark::nameOfFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");

    const QString prefix = QStringLiteral("Global\\QelPredictions.running:");
    QTest::newRow("per user") << QStringLiteral("C:\\Users\\Анна\\AppData\\Local\\Programs\\QEL Predictions")
                              << prefix + QStringLiteral("c:/users/анна/appdata/local/programs/qel predictions");
    QTest::newRow("typed in another case") << QStringLiteral("c:\\PROGRAM FILES\\QEL Predictions")
                                           << prefix + QStringLiteral("c:/program files/qel predictions");
    QTest::newRow("with a trailing backslash") << QStringLiteral("C:\\Program Files\\QEL Predictions\\\\")
                                               << prefix + QStringLiteral("c:/program files/qel predictions");
    QTest::newRow("a drive's root") << QStringLiteral("D:\\") << prefix + QStringLiteral("d:");

    // A mark's name holds at most 260 characters: a deep folder keeps its end, where folders differ.
    const QString deep
        = QStringLiteral("C:\\") + QStringLiteral("Очень длинная папка\\").repeated(15) + QStringLiteral("QEL");
    const QString deepName = QString(deep).toLower().replace(u'\\', u'/');
    QTest::newRow("deep") << deep << prefix + deepName.right(200);
}

void TestRunningMark::nameOfFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    const QString made = startup::runningMarkName(folder);
    QCOMPARE(made, name);
    QVERIFY(made.size() <= 260);
}

QTEST_GUILESS_MAIN(TestRunningMark)
#include "tst_runningmark.moc"
