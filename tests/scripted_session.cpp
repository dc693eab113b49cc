// One whole session of the program, every action once, as a user would go through it: tst_privacy
// runs it under strace. Exits 0 only when each action had its visible effect, so a session that
// silently skipped something cannot pass for a clean one.

#include "app/application.h"
#include "modalcatcher.h"
#include "prediction/predictionwindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <cstdio>

namespace {

bool require(bool condition, const char *what)
{
    if (!condition)
        std::fprintf(stderr, "scripted_session: %s\n", what);
    return condition;
}

QLabel *label(QWidget *window, const char *name)
{
    return window->findChild<QLabel *>(QLatin1String(name));
}

QList<QPushButton *> options(QWidget *window, int group)
{
    QList<QPushButton *> toggles;
    for (QAbstractButton *toggle : window->findChild<QButtonGroup *>(QStringLiteral("Option%1").arg(group))->buttons())
        toggles.append(static_cast<QPushButton *>(toggle));
    return toggles;
}

QWidget *aboutWindow(const QWidget *main)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window != main && window->isVisible() && !qobject_cast<QMessageBox *>(window))
            return window;
    }
    return nullptr;
}

bool click(QWidget *widget, const char *what)
{
    if (!require(widget, what))
        return false;
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    return true;
}

bool run(QWidget *main, const ModalCatcher &boxes)
{
    // A window manager would activate the new window; without one the session asks itself.
    main->activateWindow();
    if (!require(QTest::qWaitForWindowActive(main), "the main window was not shown"))
        return false;
    auto *predict = main->findChild<QPushButton *>(QStringLiteral("Command1"));
    auto *help = main->findChild<QPushButton *>(QStringLiteral("Command2"));
    auto *result = main->findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    if (!require(predict && help && result, "Command1, Command2 or Text1 is missing"))
        return false;

    // Nothing chosen: the error box.
    click(predict, "Command1");
    if (!require(boxes.boxes.size() == 1, "Predict without a choice showed no error box"))
        return false;

    // One choice per group by mouse, then the keyboard: an arrow moves the weekday, Space predicts.
    const QList<int> picks {2, 13, 1};
    for (int group = 1; group <= 3; ++group) {
        const QList<QPushButton *> buttons = options(main, group);
        if (!require(buttons.size() > picks[group - 1], "a choice group is missing"))
            return false;
        click(buttons[picks[group - 1]], "an option");
    }
    QTest::keyClick(options(main, 1)[picks[0]], Qt::Key_Right);
    if (!require(QTest::qWaitFor([&] { return predict->hasFocus(); }), "the focus did not return to Predict"))
        return false;
    QTest::keyClick(predict, Qt::Key_Space);
    if (!require(!result->toPlainText().isEmpty() && boxes.boxes.size() == 1, "Predict gave no prophecy"))
        return false;

    if (!click(main->findChild<QWidget *>(QStringLiteral("Image1")), "the emblem")
        || !require(boxes.boxes.size() == 2, "the emblem showed no contact box"))
        return false;

    click(help, "Command2");
    QPointer<QWidget> about = aboutWindow(main);
    if (!require(about && QTest::qWaitForWindowExposed(about), "Help opened no window"))
        return false;
    const int narrow = about->width();
    if (!click(label(about, "Label6"), "Label6")
        || !require(about->width() > narrow, "Label6 did not widen the About window"))
        return false;

    // Each link through the real hand-over; a failed one would show a box.
    click(label(about, "Label10"), "Label10");
    click(label(about, "Label4"), "Label4");
    click(label(about, "Label9"), "Label9");
    if (!require(boxes.boxes.size() == 2, "a link could not be handed over"))
        return false;

    about->close();
    if (!require(QTest::qWaitFor([&] { return about.isNull(); }), "the About window outlived its closing"))
        return false;
    main->close();
    return require(!main->isVisible(), "the main window did not close");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    startup::setUpApplication();

    ModalCatcher boxes;
    PredictionWindow form;
    form.show();
    QTimer::singleShot(0, &app, [&] {
        if (!run(&form, boxes))
            QCoreApplication::exit(1);
        // The closed main window should end the program by itself.
        QTimer::singleShot(5000, &app, [] {
            std::fputs("scripted_session: still running after the main window closed\n", stderr);
            QCoreApplication::exit(1);
        });
    });
    return app.exec();
}
