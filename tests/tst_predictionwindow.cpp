/*
 * Clicks and types its way through the prediction window and compares what the window then shows
 * with fixed expectations or with the composer and the catalogue. The base class supplies the
 * window and its widgets, and pressed() turns the three groups of toggles into one Groups value
 * that a single comparison can check. Data-driven slots fetch a row of indexes, press those
 * buttons, then look at the down state, the focus and the result box. The last two slots put a
 * recording style on a button to see what reaches the style when the button is painted.
 */
#include "modalcatcher.h"
#include "platform/twips.h"
#include "prediction/catalogue.h"
#include "prediction/composer.h"
#include "prediction/emblem.h"
#include "windowtest.h"

#include <QGroupBox>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>

using Groups = QList<int>; // pressed index per group (weekday, day of month, time of day), -1 for none

// Group numbers run 0, 1, 2 for weekday, day of month and time of day, in the order of the Groups
// value, so a loop counter serves both for choices() and as an index into an expected value.
class TestPredictionWindow : public WindowTest
{
    Q_OBJECT

private slots:
    void startState();
    void dayButtonsLayout();
    void touchLayout_data();
    void touchLayout();
    void pressingMovesTheDownStateAndReturnsFocus_data();
    void pressingMovesTheDownStateAndReturnsFocus();
    void keyboardPressReturnsFocus_data();
    void keyboardPressReturnsFocus();
    void predict_data();
    void predict();
    void predictTwiceAndAfterAChange();
    void resultBoxIsReadOnlyButSelectable();
    void downFaceKeepsItsPalette();
    void captionsHaveTheWholeFace();

private:
    QList<QPushButton *> group(int which) const { return choices(which); }
    // Reads the state back from the buttons themselves. With buttons 2 and 5 down, the first hit
    // turns -1 into 2 and the second turns 2 into -2, which equals no expected index, so a group
    // that lost its exclusiveness fails the comparison.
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
    QString frameTitle(const char *name) const { return window->findChild<QGroupBox *>(QLatin1String(name))->title(); }
};

void TestPredictionWindow::startState()
{
    QCOMPARE(window->windowTitle(), QStringLiteral(" QEL Предсказания   ver. 1.1"));
    QCOMPARE(window->size(), QSize(312, 312));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window->geometry().center(), window->screen()->availableGeometry().center());
    const QList<QSize> iconSizes = window->windowIcon().availableSizes();
    // A missing size would have to be scaled from another picture, so each one must be in the icon
    // itself.
    for (const int size : {16, 20, 24, 32, 40, 48, 64})
        QVERIFY2(iconSizes.contains(QSize(size, size)), qPrintable(QString::number(size)));

    // Nothing is preselected: all three groups start at -1.
    QCOMPARE(pressed(), (Groups {-1, -1, -1}));
    QVERIFY(resultBox()->toPlainText().isEmpty());
    QCOMPARE(QApplication::focusWidget(), predictButton());
    QCOMPARE(predictButton()->text(), QStringLiteral("Предсказать"));
    QCOMPARE(helpButton()->text(), QStringLiteral("Помощь"));
    QVERIFY(!predictButton()->isDefault() && !helpButton()->isDefault());
    QCOMPARE(frameTitle("Frame1"), QStringLiteral("День недели"));
    QCOMPARE(frameTitle("Frame2"), QStringLiteral("День месяца"));
    QCOMPARE(frameTitle("Frame3"), QStringLiteral("Время дня"));

    // Tab order: Predict, the toggles group by group in index order, Help, the result box.
    QList<QWidget *> expected {predictButton()};
    for (int g = 0; g < 3; ++g)
        for (QPushButton *option : group(g))
            expected.append(option);
    expected << helpButton() << resultBox();
    QWidget *w = predictButton();
    for (int i = 1; i < expected.size(); ++i) {
        w = w->nextInFocusChain();
        // The focus chain holds child widgets that Tab never stops at, such as frames or hidden
        // ones. They are skipped, so that only the order of the real stops is compared.
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(window))
            w = w->nextInFocusChain();
        QCOMPARE(w, expected[i]);
    }
}

// Checks positions in the desktop layout, where the buttons of a row deliberately share a column
// of pixels.
void TestPredictionWindow::dayButtonsLayout()
{
    const QList<QPushButton *> days = choices(MonthDay);
    // "31" closes the third row as an eleventh column instead of opening a fourth row.
    QCOMPARE(days[30]->geometry(), twips::rect(2835, 720, 285, 225));
    // Same y as day 21, the first of the third row (index 20), so 31 sits in that row.
    QCOMPARE(days[30]->y(), days[20]->y());
    // The one pixel of overlap: at 15 twips to the pixel the button starts at 2835 / 15 = 189, so
    // a 19 px wide day 30 has to start at 171, as 171 + 19 - 1 = 189.
    QCOMPARE(days[30]->x(), days[29]->x() + days[29]->width() - 1);
    // Neighbours overlap by one pixel; the higher index lies on top.
    for (const QList<QPushButton *> &row : {choices(Weekday), choices(MonthDay)}) {
        // The leftmost pixel column of the second button, at half its height. childAt() returns
        // the topmost child there, and the check on the first button proves that it covers the
        // point too; without that, buttons merely standing side by side would pass.
        const QPoint shared(row[1]->x(), row[1]->y() + row[1]->height() / 2);
        QCOMPARE(row[1]->parentWidget()->childAt(shared), row[1]);
        QVERIFY(row[0]->geometry().contains(shared));
    }
    // Day 30 (index 29) is exempt because it shares its last column with 31; no other day may
    // touch it.
    for (int i = 0; i < 30; ++i)
        QVERIFY(!days[i]->geometry().intersects(days[30]->geometry()) || i == 29);
}

void TestPredictionWindow::touchLayout_data()
{
    // The room a screen leaves the client area once the page's title bar and borders are deducted.
    QTest::addColumn<QSize>("room");
    // Tells which arrangement is expected for the room: true for the result box below the choices,
    // false for beside them.
    QTest::addColumn<bool>("oneColumn");
    QTest::newRow("phone upright") << QSize(356, 604) << true;
    QTest::newRow("tall phone upright") << QSize(386, 808) << true;
    QTest::newRow("phone on its side") << QSize(636, 324) << false;
    QTest::newRow("small phone on its side") << QSize(564, 284) << false;
    QTest::newRow("tablet") << QSize(764, 988) << true;
}

// Every target big enough for a finger, nothing overlapping or cut off, and the desktop layout back
// unchanged once the screen has room for it again.
void TestPredictionWindow::touchLayout()
{
    QFETCH(QSize, room);
    QFETCH(bool, oneColumn);
    // The search is recursive, so the snapshot also covers the toggles inside the frames and the
    // inner widgets of the result box. It has to be taken before arrangeForTouch() moves them.
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    QHash<QWidget *, QRect> desk;
    for (QWidget *child : children)
        desk.insert(child, child->geometry());
    const QSize deskSize = window->size();

    // The arrangement may use less than the room but not more, and the window must again have a
    // fixed size.
    window->arrangeForTouch(room);
    QVERIFY(window->width() <= room.width() && window->height() <= room.height());
    QCOMPARE(window->minimumSize(), window->maximumSize());
    const QRect client = window->rect();
    // Targets are what a finger has to hit; blocks are the larger pieces that share out the client
    // area. The toggles are added to the targets and their frames to the blocks.
    QList<QWidget *> targets {predictButton(), helpButton(), window->emblem()};
    QList<QWidget *> blocks {predictButton(), helpButton(), window->emblem(), resultBox()};
    for (int g = 0; g < 3; ++g) {
        QWidget *frame = choices(g).first()->parentWidget();
        blocks.append(frame);
        for (QPushButton *option : choices(g)) {
            targets.append(option);
            // A toggle's geometry is relative to its frame, so it is compared with the frame's own
            // rectangle and not with the window's.
            QVERIFY2(frame->rect().contains(option->geometry()), qPrintable(option->objectName()));
            // Leaves more than 4 px beside the caption: a button 24 px wide may carry a caption of
            // less than 20 px.
            QVERIFY2(option->fontMetrics().horizontalAdvance(option->text()) < option->width() - 4,
                     qPrintable(option->text()));
        }
    }
    for (QWidget *target : std::as_const(targets)) {
        QVERIFY2(target->width() >= 24 && target->height() >= 24, qPrintable(target->objectName()));
        for (QWidget *other : std::as_const(targets)) {
            // Rectangles can only be compared under the same parent, since each is measured from
            // its parent's corner. Toggles of different frames are kept apart by the test of the
            // blocks below.
            if (other != target && other->parentWidget() == target->parentWidget())
                QVERIFY2(!other->geometry().intersects(target->geometry()), qPrintable(target->objectName()));
        }
    }
    for (QWidget *block : std::as_const(blocks)) {
        QVERIFY2(client.contains(block->geometry()), qPrintable(block->objectName()));
        for (QWidget *other : std::as_const(blocks))
            QVERIFY2(other == block || !other->geometry().intersects(block->geometry()),
                     qPrintable(block->objectName()));
    }
    QVERIFY(resultBox()->height() >= 160);
    // Upright, the result box lies under the choices; on its side, beside them.
    QCOMPARE(resultBox()->y() > choices(DayTime).first()->parentWidget()->y(), oneColumn);

    // Going back must restore the size and each recorded rectangle exactly, so nothing of the
    // touch layout may linger.
    window->arrangeForDesk();
    QCOMPARE(window->size(), deskSize);
    for (QWidget *child : children)
        QCOMPARE(child->geometry(), desk.value(child));
}

void TestPredictionWindow::pressingMovesTheDownStateAndReturnsFocus_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // Indexes count from 0, so Вс is 6, day 31 is 30 and Ночь is 3.
    QTest::newRow("weekday Пн then Вс") << 0 << 0 << 6;
    QTest::newRow("day 1 then 31") << 1 << 0 << 30;
    QTest::newRow("time Ночь then Утро") << 2 << 3 << 0;
}

void TestPredictionWindow::pressingMovesTheDownStateAndReturnsFocus()
{
    QFETCH(int, which);
    QFETCH(int, first);
    QFETCH(int, second);
    // Another group's choice must survive what happens here.
    const int other = (which + 1) % 3;
    QTest::mouseClick(group(other)[1], Qt::LeftButton);

    Groups expected {-1, -1, -1};
    expected[other] = 1;
    // The repeated second index clicks a button that is already down. It has to stay down, because
    // a choice can be moved but not released by a click.
    for (int index : {first, second, second}) {
        // Predict would still hold the focus from the round before; moving it away first makes the
        // check below prove that this click brought it back.
        resultBox()->setFocus();
        QTest::mouseClick(group(which)[index], Qt::LeftButton);
        expected[which] = index;
        QCOMPARE(pressed(), expected);
        // Retries while events are processed, so the focus may also come back after the click has
        // been handled.
        QTRY_COMPARE(QApplication::focusWidget(), predictButton());
    }
}

void TestPredictionWindow::keyboardPressReturnsFocus_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("key");
    // For Space this equals the index; for an arrow it is the neighbour, such as 3 to 4 with
    // Right.
    QTest::addColumn<int>("pressedAfter");
    QTest::newRow("space on weekday Чт") << 0 << 3 << int(Qt::Key_Space) << 3;
    QTest::newRow("space on day 31") << 1 << 30 << int(Qt::Key_Space) << 30;
    QTest::newRow("space on time Полдень") << 2 << 1 << int(Qt::Key_Space) << 1;
    QTest::newRow("right arrow from weekday Чт") << 0 << 3 << int(Qt::Key_Right) << 4;
    QTest::newRow("left arrow from day 2") << 1 << 1 << int(Qt::Key_Left) << 0;
    QTest::newRow("down arrow from time Утро") << 2 << 0 << int(Qt::Key_Down) << 1;
}

void TestPredictionWindow::keyboardPressReturnsFocus()
{
    QFETCH(int, which);
    QFETCH(int, index);
    QFETCH(int, key);
    QFETCH(int, pressedAfter);
    QPushButton *option = group(which)[index];
    if (key != Qt::Key_Space) {
        // Arrows move a choice that exists; they do not make the first one.
        QTest::mouseClick(option, Qt::LeftButton);
        // Letting the focus arrive here first keeps a late hand-over from taking it away again
        // after the option gets it below.
        QTRY_COMPARE(QApplication::focusWidget(), predictButton());
    }
    option->setFocus();
    QCOMPARE(QApplication::focusWidget(), option);
    QTest::keyClick(option, Qt::Key(key));
    QTRY_COMPARE(QApplication::focusWidget(), predictButton());
    Groups expected {-1, -1, -1};
    expected[which] = pressedAfter;
    // The whole value is compared, so the key must also leave the other two groups without a
    // choice.
    QCOMPARE(pressed(), expected);
}

void TestPredictionWindow::predict_data()
{
    // The texts themselves are the composer's test; this one checks that the window hands it the
    // pressed buttons and shows what it returns.
    QTest::addColumn<Groups>("choice");
    // The eight rows are all combinations of chosen and not chosen for three groups, 2 × 2 × 2.
    // The last one also uses the highest index of each group.
    QTest::newRow("none") << Groups {-1, -1, -1};
    QTest::newRow("weekday only") << Groups {2, -1, -1};
    QTest::newRow("day of month only") << Groups {-1, 13, -1};
    QTest::newRow("time of day only") << Groups {-1, -1, 0};
    QTest::newRow("weekday and day") << Groups {2, 13, -1};
    QTest::newRow("weekday and time") << Groups {2, -1, 0};
    QTest::newRow("day and time") << Groups {-1, 13, 0};
    QTest::newRow("all three, the last of each") << Groups {6, 30, 3};
}

void TestPredictionWindow::predict()
{
    QFETCH(Groups, choice);
    const bool messageBox = choice == Groups {-1, -1, -1};
    // Composed from the row and not from the window, with -1 passed on for a group without a
    // choice.
    const QString expected = composer::compose({choice[0], choice[1], choice[2]}).text;

    for (int g = 0; g < 3; ++g) {
        if (choice[g] >= 0)
            QTest::mouseClick(group(g)[choice[g]], Qt::LeftButton);
    }
    // Has to exist before the click, since the click is what may open the message box.
    ModalCatcher catcher;
    QTest::mouseClick(predictButton(), Qt::LeftButton);

    if (messageBox) {
        QCOMPARE(catcher.boxes.size(), 1);
        // A copy, because remove() below changes the button text in place to take out the
        // mnemonic's ampersand.
        ModalCatcher::Box box = catcher.boxes.first();
        QCOMPARE(box.text, QStringLiteral("Вы ничего не выбрали"));
        QCOMPARE(box.title, QStringLiteral("          Ошибка"));
        QCOMPARE(box.buttons.size(), 1);
        QCOMPARE(box.buttons.first().remove(QLatin1Char('&')), QStringLiteral("OK"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QVERIFY(box.iconPixmapEmpty);
    } else {
        QVERIFY(catcher.boxes.isEmpty());
    }
    // Checked in both cases: even with nothing chosen the box shows the composer's text, next to
    // the message.
    QCOMPARE(boxText(resultBox()), expected);
    // Three lines whatever was chosen, so a group without a choice still takes up its line.
    QCOMPARE(resultBox()->document()->blockCount(), 3);
    QCOMPARE(pressed(), choice); // Predict changes no choice
}

void TestPredictionWindow::predictTwiceAndAfterAChange()
{
    QTest::mouseClick(choices(Weekday)[6], Qt::LeftButton);  // Вс, whose text ends with a blank
    QTest::mouseClick(choices(MonthDay)[0], Qt::LeftButton); // 1, the only day text ending with a blank
    QTest::mouseClick(choices(DayTime)[3], Qt::LeftButton);
    QTest::mouseClick(predictButton(), Qt::LeftButton);
    const QString first = boxText(resultBox());
    // The blank at the very end comes from the day's text, which stands last, and the blank before
    // a line break from the weekday's, which stands in the middle. Neither may be trimmed on the
    // way to the box.
    QVERIFY(first.endsWith(QLatin1String(". ")));
    QVERIFY(first.contains(QLatin1String(". \r\n")));
    QTest::mouseClick(predictButton(), Qt::LeftButton);
    // A second press replaces the text; appending would double it.
    QCOMPARE(boxText(resultBox()), first);

    QTest::mouseClick(choices(MonthDay)[30], Qt::LeftButton);
    QTest::mouseClick(predictButton(), Qt::LeftButton);
    const QStringList lines = boxText(resultBox()).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3);
    // The lines come as time of day, weekday, day of month, which is not the order of the groups
    // in the window. Only the last one belongs to the new choice.
    QCOMPARE(lines[0], catalogue::dayTimes()[3].text);
    QCOMPARE(lines[1], catalogue::weekdays()[6].text);
    QCOMPARE(lines[2], catalogue::monthDays()[30].text);
}

void TestPredictionWindow::resultBoxIsReadOnlyButSelectable()
{
    QTest::mouseClick(choices(MonthDay)[3], Qt::LeftButton);
    QTest::mouseClick(predictButton(), Qt::LeftButton);
    // The box has to hold text first, or Backspace would have nothing to delete and the check
    // would prove nothing.
    const QString before = resultBox()->toPlainText();
    resultBox()->setFocus();
    QTest::keyClicks(resultBox(), QStringLiteral("abc"));
    QTest::keyClick(resultBox(), Qt::Key_Backspace);
    QCOMPARE(resultBox()->toPlainText(), before);

    QTest::keyClick(resultBox(), Qt::Key_A, Qt::ControlModifier);
    // A cursor's selected text separates paragraphs with U+2029 where toPlainText() uses a line
    // feed, so the separators are swapped before comparing.
    QCOMPARE(resultBox()->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), before);
}

// The style caches a drawn button under its palette's key: a down button must hand it the same
// palette on every paint, or each paint adds a picture to Qt's pixmap cache (15 MiB over a long
// session), and a new one when its own palette changes.
void TestPredictionWindow::downFaceKeepsItsPalette()
{
    // Passes each drawing call on unchanged, but first notes the palette of a checked button's
    // bevel. The function is const in QStyle, hence the const_cast to reach the list.
    struct Recorder : QProxyStyle
    {
        QList<QPalette> palettes;
        void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                         const QWidget *widget) const override
        {
            if (element == CE_PushButtonBevel && (option->state & State_On))
                const_cast<Recorder *>(this)->palettes.append(option->palette);
            QProxyStyle::drawControl(element, option, painter, widget);
        }
    };
    auto *recorder = new Recorder;
    QPushButton *option = choices(Weekday).first();
    // A widget does not take ownership of a style set on it, so the recorder is taken off and
    // deleted by hand at the end.
    option->setStyle(recorder);
    QTest::mouseClick(option, Qt::LeftButton);
    QVERIFY(option->isChecked());
    // grab() paints at once, so three calls give at least three records without waiting for the
    // event loop.
    for (int i = 0; i < 3; ++i)
        option->grab();
    QCOMPARE_GE(recorder->palettes.size(), 3);
    const QPalette first = recorder->palettes.first();
    // Shows that the down face really has colours of its own; if the style got the widget's
    // palette, equal keys would mean nothing.
    QVERIFY(first.color(QPalette::Button) != option->palette().color(QPalette::Button));
    for (const QPalette &palette : std::as_const(recorder->palettes))
        QCOMPARE(palette.cacheKey(), first.cacheKey());

    QPalette other = option->palette();
    // Only the highlight colour changes, yet the recorded face must get another key and another
    // button colour: the face follows the highlight.
    other.setColor(QPalette::Highlight, Qt::darkRed);
    option->setPalette(other);
    recorder->palettes.clear();
    option->grab();
    QVERIFY(!recorder->palettes.isEmpty());
    QVERIFY(recorder->palettes.last().cacheKey() != first.cacheKey());
    QVERIFY(recorder->palettes.last().color(QPalette::Button) != first.color(QPalette::Button));
    option->setStyle(nullptr);
    delete recorder;
}

// A style that keeps a push button's caption inside wide margins (Windows' own) left a day's button,
// 15 px high, too little room, and cut the tops and tails of its letters.
void TestPredictionWindow::captionsHaveTheWholeFace()
{
    struct Recorder : QProxyStyle
    {
        // QProxyStyle takes ownership of the style it wraps, so deleting the recorder also deletes
        // the Windows style.
        explicit Recorder(QStyle *style) : QProxyStyle(style) { }
        QList<QRect> captions;
        void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                         const QWidget *widget) const override
        {
            // The rectangle handed over for the label is the room the caption gets, after whatever
            // the button's painting took off.
            if (element == CE_PushButtonLabel)
                const_cast<Recorder *>(this)->captions.append(option->rect);
            QProxyStyle::drawControl(element, option, painter, widget);
        }
    };
    QStyle *windows = QStyleFactory::create(QStringLiteral("Windows"));
    QVERIFY(windows);
    auto *recorder = new Recorder(windows);
    for (Group group : {Weekday, MonthDay}) {
        QPushButton *option = choices(group).first();
        option->setStyle(recorder);
        // Setting the style may already have caused a paint; clearing leaves just the one from
        // grab(), which the count of 1 relies on.
        recorder->captions.clear();
        option->grab();
        QCOMPARE(recorder->captions.size(), 1);
        QVERIFY2(recorder->captions.first().height() >= option->fontMetrics().height(),
                 qPrintable(QStringLiteral("%1 px for a caption %2 px high")
                                .arg(recorder->captions.first().height())
                                .arg(option->fontMetrics().height())));
        // Back to the application's style before the recorder goes, or the button would keep
        // pointing to a deleted one.
        option->setStyle(nullptr);
    }
    delete recorder;
}

// Starts a full QApplication, which widgets need.
QTEST_MAIN(TestPredictionWindow)
#include "tst_predictionwindow.moc"
