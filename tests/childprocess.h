#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

// Some conditions hold for a whole process: the scale factor, the screens, the fonts, the platform.
// Tests check what depends on them in a child, this test executable started again under them.
namespace child {

inline const char marker[] = "QEL_TEST_CHILD";

// True in the child: main() then runs the child's checks instead of the parent's tests.
inline bool isChild()
{
    return qEnvironmentVariableIsSet(marker);
}

struct Result
{
    int exitCode = -1;
    QString log;
};

// Runs the child's test functions named in arguments ("function" or "function:row") with the
// environment changed as given (an empty value removes the variable).
inline Result run(const QStringList &arguments, const QList<QPair<QString, QString>> &environment, int timeout = 60000)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(marker), QStringLiteral("1"));
    for (const auto &[name, value] : environment) {
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), arguments);
    Result result;
    if (!process.waitForFinished(timeout)) {
        process.kill();
        process.waitForFinished();
        result.log = QStringLiteral("timed out\n");
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.log += QString::fromLocal8Bit(process.readAll());
    return result;
}

} // namespace child
