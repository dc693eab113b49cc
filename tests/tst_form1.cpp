/*
 * Drives a real Form1 with simulated mouse and keyboard events and checks what the window shows
 * afterwards. Each test function, and each row of its data, gets a newly built window from init
 * and loses it in cleanup, so no choice carries over. Choices are read back through pressed() as
 * one index per group and compared with a Groups value. The prediction texts expected in the
 * result box are taken from the catalogue, so rewording one there needs no change here.
 */
#include "modalcatcher.h"
#include "platform/twips.h"
#include "platform/ui.h"
#include "prediction/catalogue.h"
#include "prediction/form1.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using Groups = QList<int>; // pressed index per group (weekday, day of month, time of day), -1 for none

class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void dayButtonsLayout();
    void pressingMovesTheDownStateAndReturnsFocus_data();
    void pressingMovesTheDownStateAndReturnsFocus();
    void keyboardPressReturnsFocus_data();
    void keyboardPressReturnsFocus();
    void predict_data();
    void predict();
    void predictTwiceAndAfterAChange();
    void resultBoxIsReadOnlyButSelectable();

private:
    // Uses the numbering of Groups: 0 for weekday, 1 for day of month, and any other value gives
    // time of day. A button's place in its list is also the index of its text in the catalogue.
    QList<QPushButton *> group(int which) const
    {
        return which == 0 ? form->Option1 : which == 1 ? form->Option2 : form->Option3;
    }
    // Reads the buttons themselves, so it also notices a group that stopped being exclusive. With
    // buttons 2 and 5 down, the value goes from -1 to 2 to -2, and a third one keeps it at -2,
    // which matches no expected choice.
    QList<int> pressed() const
    {
        QList<int> result;
        for (int g = 0; g < 3; ++g) {
            int down = -1;
            const QList<QPushButton *> options = group(g);
            for (int i = 0; i < options.size(); ++i) {
                if (options[i]->isChecked())
                    down = down == -1 ? i : -2; // -2: more than one button down
            }
            result.append(down);
        }
        return result;
    }

    // Owned by the test: it has no parent, so cleanup has to delete it.
    Form1 *form = nullptr;
};

void TestForm1::init()
{
    form = new Form1;
    form->show();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(form));
}

void TestForm1::cleanup()
{
    delete form;
    form = nullptr;
}

void TestForm1::startState()
{
    QCOMPARE(form->windowTitle(), QStringLiteral(" QEL Предсказания   ver. 1.1"));
    // Pins the blanks, which are easy to lose in an edit: 1 before QEL, 1 after it and 3 before
    // "ver.", so 1 + 3 + 1 + 12 + 3 + 8 = 28.
    QCOMPARE(form->windowTitle().size(), 28);
    QCOMPARE(form->size(), QSize(312, 312));
    // Equal limits mean that the user cannot resize the window.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(form->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    // The available geometry leaves out panels and docks, so the centre can differ from that of
    // the whole screen.
    QCOMPARE(form->geometry().center(), form->screen()->availableGeometry().center());
    const QList<QSize> iconSizes = form->windowIcon().availableSizes();
    QVERIFY(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(32, 32)));

    QCOMPARE(pressed(), (Groups {-1, -1, -1}));
    QVERIFY(form->Text1->toPlainText().isEmpty());
    QCOMPARE(QApplication::focusWidget(), form->Command1);
    QCOMPARE(form->Command1->text(), QStringLiteral("Предсказать"));
    QCOMPARE(form->Command2->text(), QStringLiteral("Помощь"));
    QVERIFY(!form->Command1->isDefault() && !form->Command2->isDefault());
    QCOMPARE(form->Frame1->title(), QStringLiteral("День недели"));
    QCOMPARE(form->Frame2->title(), QStringLiteral("День месяца"));
    QCOMPARE(form->Frame3->title(), QStringLiteral("Время дня"));

    // Tab order: Predict, the toggles group by group in index order, Help, the result box.
    QList<QWidget *> expected {form->Command1};
    for (int g = 0; g < 3; ++g)
        for (QPushButton *option : group(g))
            expected.append(option);
    expected << form->Command2 << form->Text1;
    QWidget *w = form->Command1;
    // The focus chain also holds widgets that Tab passes over, such as group boxes and the inner
    // parts of the text box, so these are skipped. A focusable widget in an unexpected place is
    // not skipped and fails the comparison. The chain is a ring, so the inner loop stops at
    // Command1 at the latest.
    for (int i = 1; i < expected.size(); ++i) {
        w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(form))
            w = w->nextInFocusChain();
        QCOMPARE(w, expected[i]);
    }
}

void TestForm1::dayButtonsLayout()
{
    const QList<QPushButton *> days = form->Option2;
    // "31" closes the third row as an eleventh column instead of opening a fourth row.
    QCOMPARE(days[30]->geometry(), twips::rect(2835, 720, 285, 225));
    // Indices are one less than the day: 20 is day 21, which opens the third row, and 29 is day
    // 30.
    QCOMPARE(days[30]->y(), days[20]->y());
    // The one-pixel overlap again: a button at x 100 with width 20 covers 100 to 119, so its
    // neighbour starts at 119.
    QCOMPARE(days[30]->x(), days[29]->x() + days[29]->width() - 1);
    // Neighbours overlap by one pixel; the higher index lies on top.
    for (const QList<QPushButton *> &row : {form->Option1, form->Option2}) {
        // A point in the leftmost pixel column of the second button, which the first button covers
        // too. childAt returns the topmost child there, so it tells which of the two is drawn on
        // top and gets the click.
        const QPoint shared(row[1]->x(), row[1]->y() + row[1]->height() / 2);
        QCOMPARE(row[1]->parentWidget()->childAt(shared), row[1]);
        QVERIFY(row[0]->geometry().contains(shared));
    }
    // Day 30 is the one neighbour allowed to touch 31. An overlap with another day would hide part
    // of a button.
    for (int i = 0; i < 30; ++i)
        QVERIFY(!days[i]->geometry().intersects(days[30]->geometry()) || i == 29);
}

void TestForm1::pressingMovesTheDownStateAndReturnsFocus_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("weekday Пн then Вс") << 0 << 0 << 6;
    QTest::newRow("day 1 then 31") << 1 << 0 << 30;
    QTest::newRow("time Ночь then Утро") << 2 << 3 << 0;
}

void TestForm1::pressingMovesTheDownStateAndReturnsFocus()
{
    QFETCH(int, which);
    QFETCH(int, first);
    QFETCH(int, second);
    // Another group's choice must survive what happens here.
    const int other = (which + 1) % 3;
    // For time of day, which is 2, other wraps round to 0, so the expected state begins as {1, -1,
    // -1}.
    QTest::mouseClick(group(other)[1], Qt::LeftButton);

    Groups expected {-1, -1, -1};
    expected[other] = 1;
    // The second button is pressed twice: pressing a button that is already down must leave it
    // down, not release it.
    for (int index : {first, second, second}) {
        // Focus is first moved away from Command1. Otherwise the check below would pass on the
        // focus left over from the round before.
        form->Text1->setFocus();
        QTest::mouseClick(group(which)[index], Qt::LeftButton);
        expected[which] = index;
        QCOMPARE(pressed(), expected);
        // The down state is compared at once, but the focus is polled, so it may also return in a
        // later pass of the event loop.
        QTRY_COMPARE(QApplication::focusWidget(), form->Command1);
    }
}

void TestForm1::keyboardPressReturnsFocus_data()
{
    // Space presses the focused button itself, so pressedAfter equals index. An arrow moves to a
    // neighbour: right from 3 gives 4, left from 1 gives 0, down from 0 gives 1.
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("pressedAfter");
    QTest::newRow("space on weekday Чт") << 0 << 3 << int(Qt::Key_Space) << 3;
    QTest::newRow("space on day 31") << 1 << 30 << int(Qt::Key_Space) << 30;
    QTest::newRow("space on time Полдень") << 2 << 1 << int(Qt::Key_Space) << 1;
    QTest::newRow("right arrow from weekday Чт") << 0 << 3 << int(Qt::Key_Right) << 4;
    QTest::newRow("left arrow from day 2") << 1 << 1 << int(Qt::Key_Left) << 0;
    QTest::newRow("down arrow from time Утро") << 2 << 0 << int(Qt::Key_Down) << 1;
}

void TestForm1::keyboardPressReturnsFocus()
{
    QFETCH(int, which);
    QFETCH(int, index);
    QFETCH(int, key);
    QFETCH(int, pressedAfter);
    QPushButton *option = group(which)[index];
    if (key != Qt::Key_Space) {
        // Arrows move a choice that exists; they do not make the first one.
        QTest::mouseClick(option, Qt::LeftButton);
        // Wait for the focus to come back before giving it to the option, or a late return could
        // take it away again before the key is sent.
        QTRY_COMPARE(QApplication::focusWidget(), form->Command1);
    }
    option->setFocus();
    QCOMPARE(QApplication::focusWidget(), option);
    QTest::keyClick(option, Qt::Key(key));
    QTRY_COMPARE(QApplication::focusWidget(), form->Command1);
    Groups expected {-1, -1, -1};
    expected[which] = pressedAfter;
    QCOMPARE(pressed(), expected);
}

// The box shows time of day, weekday, day of month, which is not the order of Groups. A group
// without a choice leaves its line empty but keeps the line breaks, so each result has exactly
// two: {2, 13, -1} gives an empty line, then W, then M.
void TestForm1::predict_data()
{
    QTest::addColumn<Groups>("choice");
    QTest::addColumn<bool>("messageBox");
    QTest::addColumn<QString>("expected");

    const QString W = catalogue::weekdays()[2].text;   // Ср
    const QString M = catalogue::monthDays()[13].text; // 14
    const QString T = catalogue::dayTimes()[0].text;   // Утро
    const QString nl = QStringLiteral("\r\n");
    QTest::newRow("none") << Groups {-1, -1, -1} << true << nl + nl;
    QTest::newRow("weekday only") << Groups {2, -1, -1} << false << nl + W + nl;
    QTest::newRow("day of month only") << Groups {-1, 13, -1} << false << nl + nl + M;
    QTest::newRow("time of day only") << Groups {-1, -1, 0} << false << T + nl + nl;
    QTest::newRow("weekday and day") << Groups {2, 13, -1} << false << nl + W + nl + M;
    QTest::newRow("weekday and time") << Groups {2, -1, 0} << false << T + nl + W + nl;
    QTest::newRow("day and time") << Groups {-1, 13, 0} << false << T + nl + nl + M;
    QTest::newRow("all three") << Groups {2, 13, 0} << false << T + nl + W + nl + M;
}

void TestForm1::predict()
{
    QFETCH(Groups, choice);
    QFETCH(bool, messageBox);
    QFETCH(QString, expected);

    for (int g = 0; g < 3; ++g) {
        if (choice[g] >= 0)
            QTest::mouseClick(group(g)[choice[g]], Qt::LeftButton);
    }
    // In place before the click, because the click is what may bring up the box.
    ModalCatcher catcher;
    QTest::mouseClick(form->Command1, Qt::LeftButton);

    if (messageBox) {
        QCOMPARE(catcher.boxes.size(), 1);
        ModalCatcher::Box box = catcher.boxes.first();
        QCOMPARE(box.text, QStringLiteral("Вы ничего не выбрали"));
        QCOMPARE(box.title, QStringLiteral("          Ошибка"));
        QCOMPARE(box.buttons.size(), 1);
        // A platform theme may put a mnemonic mark into the button text, so it is removed before
        // comparing.
        QCOMPARE(box.buttons.first().remove(QLatin1Char('&')), QStringLiteral("OK"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QVERIFY(box.iconPixmapEmpty);
    } else {
        QVERIFY(catcher.boxes.isEmpty());
    }
    QCOMPARE(platform::boxText(form->Text1), expected);
    // Three paragraphs even when nothing was chosen, since two line breaks separate three empty
    // ones.
    QCOMPARE(form->Text1->document()->blockCount(), 3);
    QCOMPARE(pressed(), choice); // Predict changes no choice
}

void TestForm1::predictTwiceAndAfterAChange()
{
    QTest::mouseClick(form->Option1[6], Qt::LeftButton); // Вс, whose text ends with a blank
    QTest::mouseClick(form->Option2[0], Qt::LeftButton); // 1, the only day text ending with a blank
    QTest::mouseClick(form->Option3[3], Qt::LeftButton);
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    const QString first = platform::boxText(form->Text1);
    // The blank at the end of the day text, on the last line, and the one at the end of the
    // weekday text, before a line break, must both survive: the texts are not trimmed.
    QVERIFY(first.endsWith(QLatin1String(". ")));
    QVERIFY(first.contains(QLatin1String(". \r\n")));
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    // A second press replaces the text instead of adding to it.
    QCOMPARE(platform::boxText(form->Text1), first);

    // Only the day changes. The other two choices stay down and must show up again in the new
    // result.
    QTest::mouseClick(form->Option2[30], Qt::LeftButton);
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    const QStringList lines = platform::boxText(form->Text1).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], catalogue::dayTimes()[3].text);
    QCOMPARE(lines[1], catalogue::weekdays()[6].text);
    QCOMPARE(lines[2], catalogue::monthDays()[30].text);
}

void TestForm1::resultBoxIsReadOnlyButSelectable()
{
    QTest::mouseClick(form->Option2[3], Qt::LeftButton);
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    const QString before = form->Text1->toPlainText();
    form->Text1->setFocus();
    QTest::keyClicks(form->Text1, QStringLiteral("abc"));
    QTest::keyClick(form->Text1, Qt::Key_Backspace);
    QCOMPARE(form->Text1->toPlainText(), before);

    QTest::keyClick(form->Text1, Qt::Key_A, Qt::ControlModifier);
    // selectedText() separates paragraphs with U+2029 where toPlainText() uses a newline. With
    // only a day chosen the text starts with two line breaks, so the two would differ without this
    // replacement.
    QCOMPARE(form->Text1->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), before);
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
