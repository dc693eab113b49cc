#pragma once

#include <QWidget>

namespace platform {

// Hands a message to the screen reader without moving the focus: an invisible notification that
// shows itself anew for every message, which screen readers speak.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace platform
