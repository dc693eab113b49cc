#pragma once

#include "widgets/fixedwindow.h"

namespace widgets {
class ReadOnlyBox;
}

class LinkPanel;
class OtherProgramsBox;
class QLabel;
class QTimer;
class QUrl;

// The About window: what the program is for, how to reach the author, and, once widened, his photo
// and a list of his other programs. It is built afresh each time it opens and destroyed when it closes.
class AboutWindow : public widgets::FixedWindow
{
    Q_OBJECT

public:
    // One blink phase.
    static constexpr int blinkInterval = 200;

    explicit AboutWindow(QWidget *parent = nullptr);

    static QString description();

    QTimer *blinkTimer() const { return m_blinkTimer; }

public slots:
    void widen();
    void blink();
    void setBlinking(bool blinking);

protected:
    void arrange(const QSize &room) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openLink(const QUrl &url);

    LinkPanel *m_linkPanel;
    OtherProgramsBox *m_otherPrograms;
    QLabel *m_photo;
    widgets::ReadOnlyBox *m_description;
    QTimer *m_blinkTimer;
};
