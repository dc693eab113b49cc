#pragma once

#include <QWidget>

class QLabel;

namespace widgets {

// Hands a message to the screen reader without moving the focus: an invisible notification that
// shows itself anew for every message, which screen readers speak. The message is the text of a
// label inside it, where braille displays and notification histories look for it.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    Announcer(const QString &name, QWidget *parent);

    void announce(const QString &message);
    QString message() const;

private:
    QLabel *m_label;
};

} // namespace widgets
