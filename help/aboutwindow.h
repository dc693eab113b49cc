#pragma once

#include <QWidget>

namespace platform {
class ClickableLabel;
}

class QLabel;
class QPlainTextEdit;
class QTimer;
class QUrl;

// The About window: what the program is for, how to reach the author, and, once widened, his photo
// and a list of his other programs. It is built afresh each time it opens and destroyed when it closes.
class AboutWindow : public QWidget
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
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openLink(const QUrl &url);

    QPlainTextEdit *m_description;
    QPlainTextEdit *m_otherPrograms;
    QLabel *m_photo;
    platform::ClickableLabel *m_otherProgramsLink;
    QTimer *m_blinkTimer;
};
