/*
 * Drives the main window and the About window the way a screen reader or keyboard user would, and
 * checks what they see in return: roles, names, press actions, focus order, contrast and
 * announcements. Each test finds a control by window and object name, acts on it through its
 * accessible interface or through simulated keys and clicks, then compares the visible result.
 * Links are not followed: an opener installed once for the whole run records each URL, and the
 * tests that expect links compare that record. The table-driven tests take their cases from the
 * function of the same name ending in _data. Overrides of the opener and of motion outlive a
 * single test and are undone at the end.
 */
#include "help/contactlinks.h"
#include "help/linkpanel.h"
#include "identity/programinfo.h"
#include "modalcatcher.h"
#include "platform/browser.h"
#include "platform/motion.h"
#include "prediction/catalogue.h"
#include "prediction/composer.h"
#include "prediction/emblem.h"
#include "widgets/announcer.h"
#include "widgets/contrast.h"
#include "windowtest.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>

class TestAccessibility : public WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void roles_data();
    void roles();
    void siblingsNamedApart();
    void pressAction_data();
    void pressAction();
    void aboutTabChain();
    void keys_data();
    void keys();
    void focusRingFromTheStart();
    void pressedStandsOut_data();
    void pressedStandsOut();
    void prophecyIsAnnounced();
    void contextMenuIsReadable();
    void motionCanBeStopped();

private:
    // Any value of where other than "about" means the main window. The result is null when the
    // About window is not open or nothing has that name, so rows about it need openAbout() first.
    QWidget *find(const QString &where, const QString &name) const
    {
        // The two windows have different pointer types; the cast gives both arms of the
        // conditional a common one.
        QWidget *top = where == QLatin1String("about") ? static_cast<QWidget *>(window->aboutWindow()) : window;
        if (!top)
            return nullptr;
        // findChild() searches descendants only, so the window's own name, such as Form1, has to
        // be matched here.
        if (top->objectName() == name)
            return top;
        return top->findChild<QWidget *>(name);
    }
    // Sends each Tab to whichever widget has the focus at that moment and notes where it lands.
    // The focus stays at the last stop, so a second call goes on from there. Needs an active
    // window, as focusWidget() is null without one.
    QStringList tabWalk(int steps) const
    {
        QStringList names;
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names << QApplication::focusWidget()->objectName();
        }
        return names;
    }

    // URLs given to the opener, oldest first. It lasts from test to test, so pressAction() and
    // keys() empty it before they act.
    QStringList m_handedOver;
};

// Qt Test runs this once, before the first test. The opener captures this object, which is why
// cleanupTestCase() must replace it.
void TestAccessibility::initTestCase()
{
    platform::setUrlOpener([this](const QUrl &url) {
        m_handedOver << url.toString();
        return true;
    });
}

void TestAccessibility::cleanupTestCase()
{
    platform::setUrlOpener({});
    // Repeats the reset at the end of motionCanBeStopped(), because a failed check there returns
    // before reaching it.
    platform::Motion::setWantedForTesting(std::nullopt);
}

// An empty description means that roles() does not compare it, not that it must be empty. The
// pressable column is compared both ways: false demands that no press action is offered.
void TestAccessibility::roles_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("pressable");

    QTest::newRow("main window") << "main"
                                 << "Form1" << int(QAccessible::Window) << "QEL Предсказания ver. 1.1"
                                 << "" << false;
    QTest::newRow("About window") << "about"
                                  << "about" << int(QAccessible::Dialog) << author::name << "" << false;
    QTest::newRow("weekday Пн") << "main"
                                << "Option1(0)" << int(QAccessible::RadioButton) << "Пн"
                                << "День недели" << true;
    // The number in the object name counts from zero, so day 31 is Option2(30) and day 7 is
    // Option2(6).
    QTest::newRow("day 31") << "main"
                            << "Option2(30)" << int(QAccessible::RadioButton) << "31"
                            << "День месяца" << true;
    QTest::newRow("time Ночь") << "main"
                               << "Option3(3)" << int(QAccessible::RadioButton) << "Ночь"
                               << "Время дня" << true;
    QTest::newRow("emblem") << "main"
                            << "Image1" << int(QAccessible::Graphic) << "Чертёнок"
                            << "Нажмите, чтобы узнать, как связаться с автором" << true;
    QTest::newRow("e-mail") << "about"
                            << "Label9" << int(QAccessible::Link) << author::email << contactlinks::mail().toString()
                            << true;
    QTest::newRow("web site") << "about"
                              << "Label10" << int(QAccessible::Link) << author::webHost
                              << contactlinks::webSite().toString() << true;
    QTest::newRow("ICQ") << "about"
                         << "Label4" << int(QAccessible::Link) << author::icqNumber
                         << contactlinks::icqPage().toString() << true;
    // The expected description has no spaces at its ends, unlike the tool tip of the same label,
    // which is padded on both sides.
    QTest::newRow("other programs") << "about"
                                    << "Label6" << int(QAccessible::Link) << "Другие мои программы"
                                    << "Показать список программ" << true;
}

void TestAccessibility::roles()
{
    QFETCH(QString, where);
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QString, text);
    QFETCH(QString, description);
    QFETCH(bool, pressable);
    // The About window is open for the main window's rows too, so those controls are checked with
    // both windows present.
    QVERIFY(openAbout());

    // A name that is not found gives a null widget and so a null interface, which the next check
    // reports before anything is read from it.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(find(where, name));
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), text);
    if (!description.isEmpty())
        QCOMPARE(iface->text(QAccessible::Description), description);
    QAccessibleActionInterface *actions = iface->actionInterface();
    // Having no action interface at all counts as not pressable; the && also keeps the null
    // pointer from being used.
    QCOMPARE(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()), pressable);
}

// Windows' UI Automation builds its AutomationId from the object names along the parents, and tools
// and screen readers tell siblings apart by it.
void TestAccessibility::siblingsNamedApart()
{
    AboutWindow *about = openAbout();
    QVERIFY(about);
    about->widen();
    for (QWidget *top : {static_cast<QWidget *>(window), static_cast<QWidget *>(about)}) {
        // findChildren() covers all levels, hidden widgets included, but leaves out the window
        // itself, which is added next so that its direct children are compared as well.
        QList<QWidget *> parents = top->findChildren<QWidget *>();
        parents << top;
        for (const QWidget *parent : std::as_const(parents)) {
            // A fresh list for each parent: the same name may occur under two different parents,
            // but not twice under one.
            QStringList names;
            for (const QObject *child : parent->children()) {
                // Unnamed widgets are skipped, or two of them side by side would count as sharing
                // the empty name. Layouts, timers and other non-widgets do not matter here.
                if (!child->isWidgetType() || child->objectName().isEmpty())
                    continue;
                QVERIFY2(!names.contains(child->objectName()),
                         qPrintable(parent->objectName() + QLatin1Char('.') + child->objectName()));
                names << child->objectName();
            }
        }
    }
}

// An empty handedOver means that no URL may be opened, and boxes is the number of message boxes
// the press must bring up.
void TestAccessibility::pressAction_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("handedOver");
    QTest::addColumn<int>("boxes");
    QTest::newRow("e-mail") << "about"
                            << "Label9" << contactlinks::mail().toString() << 0;
    QTest::newRow("ICQ") << "about"
                         << "Label4" << contactlinks::icqPage().toString() << 0;
    QTest::newRow("emblem") << "main"
                            << "Image1"
                            << "" << 1;
    QTest::newRow("other programs") << "about"
                                    << "Label6"
                                    << "" << 0;
    QTest::newRow("weekday Ср") << "main"
                                << "Option1(2)"
                                << "" << 0;
}

void TestAccessibility::pressAction()
{
    QFETCH(QString, where);
    QFETCH(QString, name);
    QFETCH(QString, handedOver);
    QFETCH(int, boxes);
    QVERIFY(openAbout());
    m_handedOver.clear();

    QWidget *target = find(where, name);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(target);
    // In place before the press, so that a box opened by the action is caught.
    ModalCatcher catcher;
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    // The empty case needs an empty list: a list holding one empty string would not equal it.
    QCOMPARE(m_handedOver, handedOver.isEmpty() ? QStringList() : QStringList {handedOver});
    // Retried while events are processed, since a box may appear only after doAction() has
    // returned.
    QTRY_COMPARE(catcher.boxes.size(), boxes);
    if (name == QLatin1String("Label6"))
        QVERIFY(find(QStringLiteral("about"), QStringLiteral("Text1"))->isVisible());
    // The press must really choose the day, as seen through the same interface a screen reader
    // uses.
    if (name == QLatin1String("Option1(2)"))
        QVERIFY(iface->state().checked);
}

void TestAccessibility::aboutTabChain()
{
    AboutWindow *about = openAbout();
    // Without an active window there is no focus widget, and the next line would use a null
    // pointer.
    QVERIFY(QTest::qWaitForWindowActive(about));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text2"));
    // Five stops, five steps: the last Tab must come round to the description, where the walk
    // began.
    QCOMPARE(tabWalk(5), (QStringList {"Label9", "Label10", "Label4", "Label6", "Text2"}));

    // Widening from the keyboard brings the focus to what came into view.
    tabWalk(4);
    // Four Tabs from Text2 pass Label9, Label10 and Label4 and end on Label6, so Space presses the
    // link that widens the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text1"));
    // Text1 takes over the place of Text2 in the chain, and the hidden box is no longer a stop.
    QCOMPARE(tabWalk(5), (QStringList {"Label9", "Label10", "Label4", "Label6", "Text1"}));

    // Hidden or covered controls do not count as showing.
    QVERIFY(find(QStringLiteral("about"), QStringLiteral("Text2"))->isHidden());
    QVERIFY(QAccessible::queryAccessibleInterface(find(QStringLiteral("about"), QStringLiteral("Text2")))
                ->state()
                .invisible);
}

// The outcome is a keyword that selects the checks in keys(). A new word needs a check there, or
// only the general ones on links and boxes apply.
void TestAccessibility::keys_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("Enter on the e-mail") << "about"
                                         << "Label9" << int(Qt::Key_Return) << "mail";
    // Qt gives the keypad's Enter a key code of its own, so it needs a row besides Key_Return.
    QTest::newRow("keypad Enter on the web site") << "about"
                                                  << "Label10" << int(Qt::Key_Enter) << "web";
    QTest::newRow("Space on ICQ") << "about"
                                  << "Label4" << int(Qt::Key_Space) << "icq";
    QTest::newRow("Enter on other programs") << "about"
                                             << "Label6" << int(Qt::Key_Return) << "widened";
    QTest::newRow("Escape closes About") << "about"
                                         << "Text2" << int(Qt::Key_Escape) << "closed";
    QTest::newRow("Enter on Predict") << "main"
                                      << "Command1" << int(Qt::Key_Return) << "error box";
    QTest::newRow("Enter on Help") << "main"
                                   << "Command2" << int(Qt::Key_Return) << "about";
    QTest::newRow("Enter on day 7") << "main"
                                    << "Option2(6)" << int(Qt::Key_Return) << "chosen";
    QTest::newRow("Escape in the main window") << "main"
                                               << "Command1" << int(Qt::Key_Escape) << "nothing";
}

void TestAccessibility::keys()
{
    QFETCH(QString, where);
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(QString, outcome);
    // Opened only for its own rows: the row for Enter on Help has to show that the key opens the
    // window.
    if (where == QLatin1String("about")) {
        QVERIFY(openAbout());
        QVERIFY(QTest::qWaitForWindowActive(window->aboutWindow()));
    }
    m_handedOver.clear();
    QWidget *target = find(where, name);
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);

    ModalCatcher catcher;
    QTest::keyClick(target, Qt::Key(key));

    // Outcomes found in this table expect exactly one URL; all others expect none.
    const QHash<QString, QUrl> links {
        {"mail", contactlinks::mail()}, {"web", contactlinks::webSite()}, {"icq", contactlinks::icqPage()}};
    if (links.contains(outcome))
        QCOMPARE(m_handedOver, QStringList {links.value(outcome).toString()});
    else
        QVERIFY(m_handedOver.isEmpty());
    // Nothing has been chosen when Enter reaches Predict, hence the error box. The count is
    // compared at once, so the box must have been caught by the time keyClick() returns.
    QCOMPARE(catcher.boxes.size(), outcome == QLatin1String("error box") ? 1 : 0);
    if (outcome == QLatin1String("widened"))
        QVERIFY(find(QStringLiteral("about"), QStringLiteral("Text1"))->isVisible());
    // The window goes away through the event loop, so its disappearance is waited for.
    if (outcome == QLatin1String("closed"))
        QTRY_VERIFY(!window->aboutWindow());
    if (outcome == QLatin1String("about"))
        QVERIFY(window->aboutWindow() && window->aboutWindow()->isVisible());
    // Index 6 is day 7. Enter both chooses the day and moves the focus on to the Predict button,
    // the latter possibly a little later.
    if (outcome == QLatin1String("chosen")) {
        QVERIFY(choices(MonthDay)[6]->isChecked());
        QTRY_COMPARE(QApplication::focusWidget(), predictButton());
    }
    if (outcome == QLatin1String("nothing"))
        QVERIFY(window->isVisible() && resultBox()->toPlainText().isEmpty());
}

void TestAccessibility::focusRingFromTheStart()
{
    // The Predict button holds the focus at start, and shows it before any key is pressed.
    QCOMPARE(QApplication::focusWidget(), predictButton());
    // The button is drawn once with and once without the focus; any difference between the
    // pictures counts as a visible focus mark.
    const QImage focused = predictButton()->grab().toImage();
    resultBox()->setFocus(Qt::MouseFocusReason);
    QVERIFY(!predictButton()->hasFocus());
    QVERIFY(focused != predictButton()->grab().toImage());
}

void TestAccessibility::pressedStandsOut_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
}

void TestAccessibility::pressedStandsOut()
{
    QFETCH(bool, dark);
    // Put back as soon as the pictures are taken, before the checks, because a failing check
    // leaves the function at once.
    const QPalette original = window->palette();
    if (dark) {
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
        palette.setColor(QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
        palette.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
        palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        palette.setColor(QPalette::Highlight, QColor(0x2a, 0x6a, 0xb0));
        window->setPalette(palette);
    }
    // The second button is clicked and the third left alone, so the two pictures differ in state
    // under the same palette.
    const QList<QPushButton *> times = choices(DayTime);
    QTest::mouseClick(times[1], Qt::LeftButton);
    const QImage pressed = times[1]->grab().toImage();
    const QImage unpressed = times[2]->grab().toImage();
    window->setPalette(original);
    // Left of the caption, inside the border.
    const QPoint face(3, pressed.height() / 2);
    const QColor pressedFace = pressed.pixelColor(face);
    const double ratio = widgets::contrast(pressedFace, unpressed.pixelColor(face));
    QVERIFY2(ratio >= 3.0, qPrintable(QString::number(ratio)));
    // The caption stays readable on the pressed face.
    QVERIFY(widgets::contrast(widgets::readableOn(pressedFace), pressedFace) >= 4.5);
}

void TestAccessibility::prophecyIsAnnounced()
{
    auto *announcer = window->findChild<widgets::Announcer *>(QStringLiteral("announcer"));
    QVERIFY(announcer);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(announcer);
    QCOMPARE(iface->role(), QAccessible::Notification);
    // The spy records what the announcer emits, while the event filter below counts how often it
    // is shown; the two are checked separately.
    QSignalSpy announced(announcer, &widgets::Announcer::announced);
    // Before Qt 6.8 Qt tells assistive technology each time the notification shows itself.
    struct ShowCounter : QObject
    {
        int shown = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Adds 1 for a show event and 0 for any other. Returning false lets the event go on to
            // the announcer.
            shown += event->type() == QEvent::Show;
            return false;
        }
    } counter;
    announcer->installEventFilter(&counter);
    // From Qt 6.8 on the widget must never be shown, before that once for each message. Two
    // messages thus give 0 or 2 showings.
    const int showingsPerMessage = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) ? 0 : 1;

    ModalCatcher catcher;
    QTest::mouseClick(predictButton(), Qt::LeftButton); // nothing chosen: the error box speaks instead
    QCOMPARE(announced.size(), 0);
    QCOMPARE(counter.shown, 0);
    // The error box may have taken the activation, and the focus check at the end needs the main
    // window active.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::mouseClick(choices(Weekday)[4], Qt::LeftButton);
    QTest::mouseClick(choices(DayTime)[1], Qt::LeftButton);
    QTest::mouseClick(predictButton(), Qt::LeftButton);
    QTest::mouseClick(predictButton(), Qt::LeftButton); // the same prophecy again is announced again
    // The time of day comes before the weekday, although the weekday was clicked first. No day of
    // the month was chosen, so there is no line for it.
    const QString prophecy = catalogue::dayTimes()[1].text + QLatin1Char('\n') + catalogue::weekdays()[4].text;
    QCOMPARE(announced.size(), 2);
    // The first argument of the second signal: the repeated prophecy must arrive whole, not empty
    // or shortened.
    QCOMPARE(announced.at(1).at(0).toString(), prophecy);
    QCOMPARE(counter.shown, 2 * showingsPerMessage);
    QCOMPARE(announcer->isVisible(), showingsPerMessage > 0);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Предсказание"));
    // The message is a label inside it, where braille displays and notification histories read it.
    QCOMPARE(iface->childCount(), 1);
    QCOMPARE(iface->child(0)->text(QAccessible::Name), prophecy);
    // The focus stays where it was, and nothing of it shows on screen.
    QTRY_COMPARE(QApplication::focusWidget(), predictButton());
    QVERIFY(announcer->size().width() <= 1 && !announcer->autoFillBackground());
}

// The program's own interfaces are for its own controls and windows only: Qt's menu, a plain
// top-level widget too, must reach a screen reader as the menu it is, items and all.
void TestAccessibility::contextMenuIsReadable()
{
    // Through the window, as the window system delivers a click: that is where Qt makes the context
    // menu event.
    QWidget *viewport = resultBox()->viewport();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, viewport->mapTo(window, viewport->rect().center()));
    // The menu opens through the event loop after the click, so it is waited for.
    QTRY_VERIFY(QApplication::activePopupWidget());
    QWidget *popup = QApplication::activePopupWidget();
    // Closes the menu on every way out, including a failed check; an open popup would take the
    // input meant for later tests.
    const auto close = qScopeGuard([popup] { popup->close(); });
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(popup);
    QVERIFY(menu);
    QCOMPARE(menu->role(), QAccessible::PopupMenu);
    QStringList items;
    // An item's name ends before the tab that sets off its shortcut.
    for (int i = 0; i < menu->childCount(); ++i)
        items << menu->child(i)->text(QAccessible::Name).section(QLatin1Char('\t'), 0, 0);
    QVERIFY2(items.contains(QStringLiteral("Копировать")) && items.contains(QStringLiteral("Выделить всё")),
             qPrintable(items.join(QStringLiteral(", "))));
}

void TestAccessibility::motionCanBeStopped()
{
    Emblem *emblem = window->emblem();
    AboutWindow *about = openAbout();
    // Timers are started and both animations moved on a step, so that the checks below see them
    // stop and return to rest. For the link, one blink from blue gives black.
    about->blinkTimer()->start();
    emblem->animate();
    about->blink();

    // The checks follow without any wait, so the change has to reach both windows within this
    // call.
    platform::Motion::setWantedForTesting(false);
    QVERIFY(!emblem->timer()->isActive());
    QCOMPARE(emblem->frameIndex(), 0);
    QVERIFY(!about->blinkTimer()->isActive());
    QCOMPARE(textColor(static_cast<QLabel *>(find(QStringLiteral("about"), QStringLiteral("Label6")))),
             LinkPanel::blue);

    // A window opened while motion is off starts still as well.
    about->close();
    // The old window must be gone first, so that openAbout() makes a new one that has never known
    // motion to be on.
    QTRY_VERIFY(!window->aboutWindow());
    QVERIFY(openAbout());
    QTest::qWait(AboutWindow::blinkInterval * 2);
    QCOMPARE(textColor(static_cast<QLabel *>(find(QStringLiteral("about"), QStringLiteral("Label6")))),
             LinkPanel::blue);
    QCOMPARE(emblem->frameIndex(), 0);

    // Both timers must start again by themselves, the second in a window opened while motion was
    // off.
    platform::Motion::setWantedForTesting(true);
    QVERIFY(emblem->timer()->isActive());
    QVERIFY(window->aboutWindow()->blinkTimer()->isActive());
    platform::Motion::setWantedForTesting(std::nullopt);
}

// Creates the QApplication and runs the private slots in the order of their declaration. The class
// is declared in a .cpp file, so its generated meta-object code has to be included after it.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
