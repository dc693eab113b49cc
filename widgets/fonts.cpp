#include "widgets/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace widgets {

QFont dialogFont()
{
    // Built in, so one family is enough: a list of stand-ins would only cost fallback look-ups.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

void installBundledFont()
{
    static int id = -1;
    if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
        return;
    id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
    if (id < 0)
        qWarning("The built-in font could not be loaded; the windows use the system's fonts.");
}

} // namespace widgets
