#pragma once

#include <QWidget>

class QLabel;

namespace widgets {

// Hands a message to the screen reader without moving the focus. Where Qt has announcements (6.8
// and later), it sends one, politely; before that, an invisible notification shows itself anew for
// every message, which screen readers speak, and on Windows its value changes to the message, which
// Qt raises as a UI Automation notification. The message is also the text of a label inside it,
// where braille displays and notification histories look for it.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    Announcer(const QString &name, QWidget *parent);

    void announce(const QString &message);
    QString message() const;

signals:
    // Each message, as it is handed over.
    void announced(const QString &message);

private:
    // Before Qt 6.8: the message as a change of the notification's value as well, on Windows, whose
    // bridge passes the showing on to no one. One per system.
    void announceAsValueChange(const QString &message);

    QLabel *m_label;
};

} // namespace widgets
