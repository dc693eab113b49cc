#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform {
class ClickableLabel;
}

class about;
class QButtonGroup;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The main window: three groups of toggle buttons, one per question about the start of the period,
// the Predict and Help buttons and the box that shows the prophecy.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    static QString title();

    QPushButton *Command1; // Predict
    QPushButton *Command2; // Help
    QGroupBox *Frame1;
    QGroupBox *Frame2;
    QGroupBox *Frame3;
    QList<QPushButton *> Option1;             // weekday
    QList<QPushButton *> Option2;             // day of month
    QList<QPushButton *> Option3;             // time of day
    QPlainTextEdit *Text1;                    // the prophecy
    QList<platform::ClickableLabel *> Image1; // the emblem's frames, stacked on one spot
    QTimer *Timer1;                           // drives the emblem

    qint16 frameIndex() const { return FrameIndex; }
    about *aboutWindow() const;

public slots:
    void predict();
    void animate();
    void showContact();
    void showAbout();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createEmblem();
    QList<QPushButton *> createOptions(QGroupBox *frame, QButtonGroup *group, int count);
    void returnFocus();

    QString WeekdayText;
    QString MonthDayText;
    QString DayTimeText;
    qint16 FrameIndex = 0; // the visible element of Image1
    QPointer<about> About; // empty until Help is first pressed, and again once the window is closed
};
