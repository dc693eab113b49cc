/*
 * Normalises the folder so that its spellings share one name: "C:\Apps\Qel\" ends up as
 * "c:/apps/qel" after the prefix.
 */
#include "app/runningmark.h"

namespace startup {

QString runningMarkName(const QString &folder)
{
    QString path = folder.toLower();
    path.replace(u'\\', u'/');
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return QStringLiteral("Global\\QelPredictions.running:") + path.right(200);
}

} // namespace startup
