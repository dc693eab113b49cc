#include "platform/announcer.h"

#include "platform/accessibility.h"

namespace platform {

Announcer::Announcer(QWidget *parent) : QWidget(parent)
{
    installAccessibleInterfaces();
    setObjectName(QStringLiteral("announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Paints nothing; one pixel, since an empty widget would never count as showing.
    setGeometry(0, 0, 1, 1);
    hide();
}

void Announcer::announce(const QString &message)
{
    m_message = message;
    setAccessibleName(message);
    hide();
    show();
}

} // namespace platform
