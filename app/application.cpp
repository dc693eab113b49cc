#include "app/application.h"

#include "app/hostpage.h"
#include "identity/programinfo.h"
#include "widgets/fonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace startup {

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("qel-predictions"));
    QApplication::setApplicationVersion(program::version);
    // Lets Wayland desktops match the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(program::desktopFileName);
    widgets::installBundledFont();
    QApplication::setFont(widgets::dialogFont());
    installRussianTranslations();
    connectHostPage();
}

bool installRussianTranslations()
{
    // Once per application object, however often the windows' tests set it up.
    const QString name = QStringLiteral("qtbase_ru");
    if (QCoreApplication::instance()->findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly))
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    translator->setObjectName(name);
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace startup
