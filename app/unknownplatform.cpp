/*
 * Words the message about platforms without a plugin: one overload formats lists of names, the
 * other extracts those lists from Qt's English messages and passes them to the first.
 */
#include "app/unknownplatform.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace startup {

QString unknownPlatformMessage(const QStringList &names, const QStringList &offered)
{
    // The separator closes and reopens the quotes around %1: foo and bar become «foo», «bar».
    const QString quoted = names.join(QStringLiteral("», «"));
    QString text = names.size() == 1
        ? QCoreApplication::translate("startup", "платформа Qt «%1» не найдена.\n").arg(quoted)
        : QCoreApplication::translate("startup", "платформы Qt «%1» не найдены.\n").arg(quoted);
    if (!offered.isEmpty())
        text += QCoreApplication::translate("startup", "Доступные платформы: %1.\n")
                    .arg(offered.join(QStringLiteral(", ")));
    return text;
}

QString unknownPlatformMessage(const QString &verdict)
{
    // Checked first, so a plugin that was found but failed outweighs other names that were not
    // found.
    if (verdict.contains(QLatin1String("Could not load the Qt platform plugin")))
        return {};
    static const QRegularExpression notFound(QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    // The lazy capture leaves out the closing full stop: "xcb, wayland." gives "xcb, wayland".
    static const QRegularExpression available(QStringLiteral("Available platform plugins are: ([^\n]*?)\\.?\n"));
    QStringList names;
    for (QRegularExpressionMatchIterator it = notFound.globalMatch(verdict); it.hasNext();)
        names << it.next().captured(1);
    if (names.isEmpty())
        return {};
    const QRegularExpressionMatch offered = available.match(verdict);
    return unknownPlatformMessage(names,
                                  offered.hasMatch() ? offered.captured(1).split(QStringLiteral(", ")) : QStringList());
}

} // namespace startup
