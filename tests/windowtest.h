#pragma once

#include "app/application.h"
#include "help/aboutwindow.h"
#include "prediction/predictionwindow.h"
#include "widgets/clickablelabel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// What a label draws its text with.
inline QColor textColor(const QWidget *label)
{
    return label->palette().color(QPalette::WindowText);
}

// A box's whole text as the program hands it over: CR LF line breaks.
inline QString boxText(const QPlainTextEdit *box)
{
    return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// Base of the tests that drive the real windows: the application set up as the program sets it up, a
// fresh, shown and active main window per test function, and the controls of both windows found by
// the names they carry.
class WindowTest : public QObject
{
    Q_OBJECT

protected:
    enum Group { Weekday, MonthDay, DayTime };

    QPushButton *button(const char *name) const
    {
        return window->findChild<QPushButton *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }
    QPushButton *predictButton() const { return button("Command1"); }
    QPushButton *helpButton() const { return button("Command2"); }
    QPlainTextEdit *resultBox() const { return window->findChild<QPlainTextEdit *>(QStringLiteral("Text1")); }
    // A group's toggles in their order: the group is Option1, 2 or 3, its toggles Option1(0) and on.
    QList<QPushButton *> choices(int group) const
    {
        QList<QPushButton *> toggles;
        if (auto *buttons = window->findChild<QButtonGroup *>(QStringLiteral("Option%1").arg(group + 1))) {
            for (QAbstractButton *toggle : buttons->buttons())
                toggles.append(static_cast<QPushButton *>(toggle));
        }
        return toggles;
    }

    // Opens the About window with Help; its blink timer stopped so that tests tick by hand.
    AboutWindow *openAbout()
    {
        QTest::mouseClick(helpButton(), Qt::LeftButton);
        AboutWindow *about = window->aboutWindow();
        if (about)
            about->blinkTimer()->stop();
        return about;
    }
    template<typename T> T *aboutChild(const char *name) const
    {
        return window->aboutWindow() ? window->aboutWindow()->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // The About window's parts, while it is open.
    QPlainTextEdit *descriptionBox() const { return aboutChild<QPlainTextEdit>("Text2"); }
    QPlainTextEdit *otherProgramsBox() const { return aboutChild<QPlainTextEdit>("Text1"); }
    QLabel *photoLabel() const { return aboutChild<QLabel>("Picture1"); }
    QGroupBox *linkPanel() const { return aboutChild<QGroupBox>("Frame1"); }
    QLabel *sentences() const { return aboutChild<QLabel>("Label5"); }
    // Label9, Label10 and Label4, the links, or Label6, the words that widen the window.
    widgets::ClickableLabel *aboutLink(const QString &name) const
    {
        return window->aboutWindow() ? window->aboutWindow()->findChild<widgets::ClickableLabel *>(name) : nullptr;
    }

    PredictionWindow *window = nullptr;

private slots:
    void init()
    {
        startup::setUpApplication();
        window = new PredictionWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    void cleanup()
    {
        delete window;
        window = nullptr;
    }
};
