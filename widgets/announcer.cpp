#include "widgets/announcer.h"

#include "widgets/accessibility.h"

#include <QLabel>

namespace widgets {

namespace {

// Its value is the last message, for a client that reads it on a value change.
class NotificationInterface : public WidgetInterface
{
public:
    explicit NotificationInterface(Announcer *announcer) : WidgetInterface(announcer, QAccessible::Notification) { }

    static QAccessibleInterface *make(QObject *object)
    {
        return new NotificationInterface(static_cast<Announcer *>(object));
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<Announcer *>(widget())->message();
        return WidgetInterface::text(t);
    }
};

} // namespace

Announcer::Announcer(const QString &name, QWidget *parent) : QWidget(parent), m_label(new QLabel(this))
{
    registerAccessibleInterface(staticMetaObject, NotificationInterface::make);
    setObjectName(QStringLiteral("announcer"));
    setAccessibleName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // One pixel, since an empty widget would never count as showing; the text in it is see-through.
    setGeometry(0, 0, 1, 1);
    m_label->setGeometry(0, 0, 1, 1);
    QPalette invisible = m_label->palette();
    invisible.setColor(QPalette::WindowText, Qt::transparent);
    m_label->setPalette(invisible);
    hide();
}

void Announcer::announce(const QString &message)
{
    m_label->setText(message);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Newer screen readers speak announcements, and no longer a notification that shows itself.
    QAccessibleAnnouncementEvent event(this, message);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    hide();
    show();
    announceAsValueChange(message);
#endif
    emit announced(message);
}

QString Announcer::message() const
{
    return m_label->text();
}

} // namespace widgets
