#pragma once

#include "help/aboutwindow.h"
#include "platform/ui.h"
#include "prediction/predictionwindow.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Base of the tests that drive the real windows: a fresh, shown and active main window per test
// function, and the controls found by the names they carry.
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
    QList<QPushButton *> choices(int group) const
    {
        return window->findChildren<QPushButton *>(QStringLiteral("Option%1").arg(group + 1));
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

    PredictionWindow *window = nullptr;

private slots:
    void init()
    {
        // As the program does at start, so that no test depends on the fonts the machine has.
        platform::installBundledFont();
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
