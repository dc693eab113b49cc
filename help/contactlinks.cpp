/*
 * Joins fixed schemes and paths to the author constants, building a new QUrl per call.
 */
#include "help/contactlinks.h"

#include "identity/programinfo.h"

#include <QUrl>

namespace contactlinks {

QUrl webSite()
{
    // StrictMode makes a malformed constant yield an invalid QUrl instead of a silently repaired
    // one.
    return QUrl(QStringLiteral("http://") + author::webHost, QUrl::StrictMode);
}

QUrl icqPage()
{
    return QUrl(QStringLiteral("http://") + author::whitePagesHost + QStringLiteral("/whitepages/cmd.php?uin=")
                    + author::icqNumber + QStringLiteral("&action=add"),
                QUrl::StrictMode);
}

QUrl mail()
{
    return QUrl(QStringLiteral("mailto:") + author::email, QUrl::StrictMode);
}

} // namespace contactlinks
