#include "app/unknownplatform.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace startup {

QString unknownPlatformMessage(const QString &verdict)
{
    if (verdict.contains(QLatin1String("Could not load the Qt platform plugin")))
        return {};
    static const QRegularExpression notFound(QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression available(QStringLiteral("Available platform plugins are: ([^\n]*?)\\.?\n"));
    QStringList names;
    for (QRegularExpressionMatchIterator it = notFound.globalMatch(verdict); it.hasNext();)
        names << it.next().captured(1);
    if (names.isEmpty())
        return {};
    const QString quoted = names.join(QStringLiteral("», «"));
    QString text = names.size() == 1
        ? QCoreApplication::translate("startup", "платформа Qt «%1» не найдена.\n").arg(quoted)
        : QCoreApplication::translate("startup", "платформы Qt «%1» не найдены.\n").arg(quoted);
    const QRegularExpressionMatch offered = available.match(verdict);
    if (offered.hasMatch())
        text += QCoreApplication::translate("startup", "Доступные платформы: %1.\n").arg(offered.captured(1));
    return text;
}

} // namespace startup
