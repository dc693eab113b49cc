#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

// The main window: three groups of toggle buttons, one per question about the start of the period,
// the Predict and Help buttons and the box that shows the prophecy.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);

    static QString title();

    QPushButton *Command1; // Predict
    QPushButton *Command2; // Help
    QGroupBox *Frame1;
    QGroupBox *Frame2;
    QGroupBox *Frame3;
    QList<QPushButton *> Option1; // weekday
    QList<QPushButton *> Option2; // day of month
    QList<QPushButton *> Option3; // time of day
    QPlainTextEdit *Text1;        // the prophecy

public slots:
    void predict();

private:
    QList<QPushButton *> createOptions(QGroupBox *frame, QButtonGroup *group, int count);
    void returnFocus();

    QString WeekdayText;
    QString MonthDayText;
    QString DayTimeText;
};
