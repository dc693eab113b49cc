#pragma once

#include <QWidget>

namespace platform {
class ClickableLabel;
}

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTimer;
class QUrl;

// The About window: what the program is for, how to reach the author, and, once widened, his photo
// and a list of his other programs. It is built afresh each time it opens and destroyed when it closes.
class about : public QWidget
{
    Q_OBJECT

public:
    explicit about(QWidget *parent = nullptr);

    static QString description();
    static QUrl webSiteUrl();
    static QUrl icqUrl();
    static QUrl mailUrl();

    QPlainTextEdit *Text2;             // the description, covering the photo
    QLabel *Picture1;                  // the photo
    QTimer *Timer1;                    // makes Label6 blink
    QPlainTextEdit *Text1;             // other programs, beyond the right edge until widened
    QGroupBox *Frame1;                 // the link panel
    platform::ClickableLabel *Label6;  // "Другие мои программы", blinking
    platform::ClickableLabel *Label4;  // ICQ number
    platform::ClickableLabel *Label10; // web site
    platform::ClickableLabel *Label9;  // e-mail
    QLabel *Label5;                    // the three sentences the links complete

public slots:
    void widen();
    void blink();
    void openWebSite();
    void openIcqPage();
    void writeMail();

private:
    void openLink(const QUrl &url);
    platform::ClickableLabel *createLink(const QString &text, const QString &toolTip, int left, int line, int width);
};
