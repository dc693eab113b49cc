#include "help/contactlinks.h"
#include "help/linkpanel.h"
#include "identity/programinfo.h"
#include "platform/browser.h"
#include "platform/twips.h"
#include "prediction/catalogue.h"
#include "prediction/emblem.h"
#include "widgets/clickablelabel.h"
#include "windowtest.h"

#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRandomGenerator>
#include <QThread>
#include <QUrl>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#endif
#ifdef Q_OS_UNIX
#include <csignal>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h, which it builds on.
#include <psapi.h>
#endif

// Random clicks and keys on both windows from a seeded generator, with the program's rules checked
// after every step. QEL_MONKEY_SEED (decimal or 0x...) and QEL_MONKEY_STEPS replace the defaults;
// QEL_MONKEY_PAUSE_AT (steps, comma-separated) stops that run there with SIGSTOP, for whoever
// measures it from outside (tests/soak/run.sh) to let it go on with SIGCONT; on Windows, which has
// no such signal, it prints there what Windows counts of it (memory, handles, GDI and USER objects). A
// failure names the seed and the step and lists the last actions, so that it can be replayed; the
// seeds that found a fault run after it.

namespace {

constexpr quint32 defaultSeed = 13;
constexpr int defaultSteps = 1000;
// Length of the replay log: log() drops the oldest entry beyond this. A step of several keys takes
// several entries, so the log may cover fewer steps than this.
constexpr int loggedActions = 30;

// The two sizes differ in width alone. click() and invariants() compare with them exactly, so a
// change to the window's layout has to be made here too.
const QSize narrowAbout = twips::size(4890, 4200);
const QSize widenedAbout = twips::size(8955, 4200);

// Serves both as the text click() expects after Predict and as the mark by which eventFilter()
// tells this box from the emblem's.
const QString nothingChosenPrompt = QStringLiteral("Вы ничего не выбрали");
const QString errorTitle = QStringLiteral("          Ошибка");

// Lets queued calls, window activation and deferred deletions run, as the event loop would between
// two inputs of a user.
void drain()
{
    // processEvents() does not by itself carry out a deleteLater() posted at this same loop level,
    // hence the explicit DeferredDelete pass. The second round takes what the first one queued,
    // for instance from a destructor.
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Where a key sent to the focus window goes: that window's own focus widget. Under Wine the focus
// window can for a moment be another window than the one QApplication::focusWidget() lies in.
QWidget *keyReceiver()
{
    const QWindow *focusWindow = QGuiApplication::focusWindow();
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *topLevel : topLevels) {
        if (focusWindow && topLevel->windowHandle() == focusWindow)
            return topLevel->focusWidget() ? topLevel->focusWidget() : topLevel;
    }
    return QApplication::focusWidget();
}

// The handler that was installed before; whatever is not filtered out passes on to it, and
// cleanupTestCase() puts it back.
QtMessageHandler testLogHandler = nullptr;

// The offscreen platform notes every raise and grab it cannot do; thousands of those would bury the
// report and use up Qt Test's warning allowance.
void dropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        testLogHandler(type, context, message);
}

// A box's text on one line, each of its lines cut short: Qt Test keeps a failure message short.
QString abridge(const QString &text)
{
    // Cutting comes before escaping, so the limit counts real characters and no escape is cut in
    // half. A line of 30 characters becomes 24 plus three dots; a lone \r or \n left by the split
    // is made visible, which tells it from a proper \r\n.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString &line : lines) {
        if (line.size() > 24)
            line = line.left(24) + QStringLiteral("...");
        line.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    }
    return QLatin1Char('"') + lines.join(QStringLiteral("\\r\\n")) + QLatin1Char('"');
}

QString describe(const QWidget *widget)
{
    // Null is an ordinary case here: a click on bare window area has no child widget, and the
    // keyboard may have no focus widget.
    if (!widget)
        return QStringLiteral("nothing");
    QString name = widget->objectName();
    if (name.isEmpty())
        name = QLatin1String(widget->metaObject()->className());
    if (!widget->isWindow())
        name.prepend(widget->window()->objectName() + QLatin1Char('/'));
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        name += QStringLiteral(" '%1'").arg(button->text());
    return name;
}

} // namespace

// Helpers return their fault as text instead of using QVERIFY, which would merely return from the
// helper and let the session go on without the seed and step in the message.
class TestMonkey : public WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomSession_data();
    void randomSession();

protected:
    // Installed on the application object, so it sees events of all widgets, including boxes and
    // menus the test has no pointer to.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Action {
        ClickMain,
        ClickAbout,
        ClickControl,
        Predict,
        Help,
        CloseAbout,
        Widen,
        EmblemClick,
        Link,
        Key,
        Switch
    };

    // One step: a random action, then the checks. Returns what went wrong, empty when nothing did.
    QString step();
    QString click(QWidget *topLevel, QPoint at, Qt::MouseButton button);
    QString clickInside(QWidget *target);
    QString pressKey();
    QString closeAbout();
    void activate(QWidget *topLevel);
    void settle();
    QAbstractButton *buttonDown() const;
    QString invariants() const;

    void dismiss(QPointer<QMessageBox> box, int attempt);
    void dismissMenu(QPointer<QMenu> menu);
    void handOver(const QUrl &url);
    void checkResultBox(const char *when);
    void fail(const QString &problem)
    {
        // The first fault is kept and later ones are dropped, as they may just follow from it. It
        // is cleared at the start of a session and not between steps, because a fault ends the
        // session.
        if (hookProblem.isEmpty())
            hookProblem = problem;
    }

    void log(const QString &action)
    {
        actions.append(QStringLiteral("step %1: %2").arg(stepNumber).arg(action));
        if (actions.size() > loggedActions)
            actions.removeFirst();
    }

    // A hidden About window counts as none: callers treat null as "not open" and must not
    // dereference the result without knowing that it is open.
    AboutWindow *visibleAbout() const
    {
        AboutWindow *about = window->aboutWindow();
        return about && about->isVisible() ? about : nullptr;
    }
    QList<int> pressedIds() const;
    bool nothingPressed() const { return pressedIds() == QList<int> {-1, -1, -1}; }
    QUrl linkUrl(const QWidget *widget) const;

    static void reportSanitizerStop();
    // Static because the sanitizer's callback takes no argument and so has no other way to reach
    // the test object.
    static inline TestMonkey *running = nullptr;

    quint32 runSeed = 0;
    QRandomGenerator rng;
    QRandomGenerator closerRng; // its own, so that a box closed a little later draws nothing from rng
    int stepNumber = 0;
    QStringList actions;
    // Grows over the whole run. click() and pressKey() remember its size before the input and look
    // at what was added after it; boxes is read the same way by click().
    QList<QUrl> handOvers;
    QStringList boxes; // prompt of every message box seen
    // Cleared before each key and set by a toggle's clicked signal, since a key, unlike a mouse
    // click, does not show beforehand whether it will press a toggle.
    bool togglePressed = false;
    QString hookProblem; // the first fault a signal or a closer saw, reported when the step ends
    // The window that must stay wide. The pointer turns null when that window is deleted, so a
    // later, fresh and narrow About window is not held to it.
    QPointer<AboutWindow> widened;
    // One flag for each toggle group. Once true it stays true for the session, and from then on
    // invariants() demands a pressed button in that group.
    QList<bool> everPressed;
    QList<QImage> cycle;
};

void TestMonkey::initTestCase()
{
    testLogHandler = qInstallMessageHandler(dropPlatformNotes);
    // Takes the place of the real opener, so that a link click is recorded instead of starting a
    // browser, and reports success to the program.
    platform::setUrlOpener([this](const QUrl &url) {
        handOver(url);
        return true;
    });
    qApp->installEventFilter(this);
#ifdef __SANITIZE_ADDRESS__
    // A sanitizer ends the process at once: name the seed and the step on the way out.
    running = this;
    __sanitizer_set_death_callback(reportSanitizerStop);
#endif
    const QImage calm(QStringLiteral(":/emblem/calm.gif"));
    const QImage grimace(QStringLiteral(":/emblem/grimace.gif"));
    const QImage wide(QStringLiteral(":/emblem/wide.gif"));
    // Expected picture for each emblem frame, by index. invariants() checks the index against
    // Emblem::cycleLength before reading here, so this list must be at least that long.
    cycle = {calm, grimace, wide, grimace, wide, grimace, wide, grimace, calm, calm, calm};
}

void TestMonkey::cleanupTestCase()
{
    qInstallMessageHandler(testLogHandler);
    // After this the sanitizer's callback prints nothing rather than reach for a test object that
    // is about to go.
    running = nullptr;
    qApp->removeEventFilter(this);
    platform::setUrlOpener({});
}

void TestMonkey::randomSession_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QList<int>>("pauses");

    bool ok = true;
    const QString seedText = qEnvironmentVariable("QEL_MONKEY_SEED");
    const quint32 seed = seedText.isEmpty() ? defaultSeed : seedText.toUInt(&ok, 0);
    QVERIFY2(ok, "QEL_MONKEY_SEED is not a number");
    const QString stepsText = qEnvironmentVariable("QEL_MONKEY_STEPS");
    const int steps = stepsText.isEmpty() ? defaultSteps : stepsText.toInt(&ok);
    QVERIFY2(ok && steps > 0, "QEL_MONKEY_STEPS is not a positive number");
    // Only the run asked for stops where it is measured.
    QList<int> pauses;
    for (const QString &at : qEnvironmentVariable("QEL_MONKEY_PAUSE_AT").split(QLatin1Char(','), Qt::SkipEmptyParts))
        pauses.append(at.toInt());
    QTest::addRow("seed %u", seed) << seed << steps << pauses;
    // A seed that once found a fault stays here as a row of its own, with its step count.
    // On the windows platform: a left click on Predict while the result box's context menu was open,
    // released before the press came back to the button.
    QTest::addRow("seed 7, menu open") << 7u << 26 << QList<int>();
    QTest::addRow("seed 20261215, menu open") << 20261215u << 189 << QList<int>();
}

void TestMonkey::randomSession()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    QFETCH(QList<int>, pauses);
    runSeed = seed;
    rng.seed(seed);
    closerRng.seed(~seed);
    actions.clear();
    handOvers.clear();
    boxes.clear();
    hookProblem.clear();
    widened.clear();
    everPressed = {false, false, false};

    connect(resultBox(), &QPlainTextEdit::textChanged, this, [this] { checkResultBox("written"); });
    // Connected after the window's own slot, so it sees the box as Predict left it.
    connect(predictButton(), &QPushButton::clicked, this, [this] { checkResultBox("after Predict"); });
    for (int g = 0; g < 3; ++g) {
        for (QPushButton *option : choices(g))
            connect(option, &QPushButton::clicked, this, [this] { togglePressed = true; });
    }

    struct Finished
    {
        int &step;
        ~Finished() { step = 0; }
    } finished {stepNumber};
    for (stepNumber = 1; stepNumber <= steps; ++stepNumber) {
        const QString problem = step();
        if (pauses.contains(stepNumber)) {
            fprintf(stderr, "qel-monkey: seed %u, paused after step %d\n", seed, stepNumber);
            fflush(stderr);
#ifdef Q_OS_UNIX
            raise(SIGSTOP);
#elif defined(Q_OS_WIN)
            PROCESS_MEMORY_COUNTERS_EX memory = {};
            GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS *>(&memory),
                                 sizeof memory);
            DWORD handles = 0;
            GetProcessHandleCount(GetCurrentProcess(), &handles);
            fprintf(stderr, "qel-monkey: working set %.1f MiB, private %.1f MiB, handles %lu, GDI %lu, USER %lu\n",
                    memory.WorkingSetSize / 1048576.0, memory.PrivateUsage / 1048576.0, handles,
                    GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
                    GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
            fflush(stderr);
#endif
        }
        if (!problem.isEmpty()) {
            // Qt Test cuts long failure messages short: the actions go to the log first.
            qWarning("last actions before the failure:\n  %s", qPrintable(actions.join(QStringLiteral("\n  "))));
            QVERIFY2(false,
                     qPrintable(QStringLiteral("seed %1, step %2 of %3 (replay: QEL_MONKEY_SEED=%1 "
                                               "QEL_MONKEY_STEPS=%2): %4")
                                    .arg(seed)
                                    .arg(stepNumber)
                                    .arg(steps)
                                    .arg(problem)));
        }
    }
    // Shows what a run reached, for whoever changes the mix of actions.
    qInfo("%d steps: %d addresses handed over, %d message boxes closed", steps, int(handOvers.size()),
          int(boxes.size()));
}

void TestMonkey::reportSanitizerStop()
{
    if (running && running->stepNumber > 0)
        fprintf(stderr,
                "seed %u, step %d: stopped by the sanitizer (replay: QEL_MONKEY_SEED=%u QEL_MONKEY_STEPS=%d)\n"
                "last actions:\n  %s\n",
                running->runSeed, running->stepNumber, running->runSeed, running->stepNumber,
                qPrintable(running->actions.join(QStringLiteral("\n  "))));
}

// The mix depends on whether the About window is open, as its actions need one. A fault of the
// action itself goes first, then one noted by a hook, and the general rules are checked when
// neither was found.
QString TestMonkey::step()
{
    struct Choice
    {
        Action action;
        int weight;
    };
    const bool aboutOpen = visibleAbout();
    // The weights add up to 79 without an About window and to 100 with one, so in the second case
    // they read as percentages.
    QList<Choice> menu {{ClickMain, 12}, {ClickControl, 24}, {Predict, 6}, {Help, 4}, {EmblemClick, 3}, {Key, 30}};
    if (aboutOpen)
        menu << Choice {ClickAbout, 8} << Choice {CloseAbout, 2} << Choice {Widen, 2} << Choice {Link, 6}
             << Choice {Switch, 3};
    int total = 0;
    for (const Choice &choice : menu)
        total += choice.weight;
    // Walks the list, taking each weight off until the draw falls inside one. A draw of 40 passes
    // ClickMain (40 - 12 = 28) and ClickControl (28 - 24 = 4) and lands in Predict, as 4 is below
    // 6.
    int pick = int(rng.bounded(total));
    Action action = menu.first().action;
    for (const Choice &choice : menu) {
        if (pick < choice.weight) {
            action = choice.action;
            break;
        }
        pick -= choice.weight;
    }

    QString problem;
    switch (action) {
    case ClickMain:
    case ClickAbout: {
        QWidget *topLevel = action == ClickMain ? static_cast<QWidget *>(window) : visibleAbout();
        // Both coordinates run from 1 to the size less one. Point 0,0 must not come up:
        // QTest::mouseClick() takes a null point to mean the middle of the window.
        const QPoint at(1 + int(rng.bounded(topLevel->width() - 1)), 1 + int(rng.bounded(topLevel->height() - 1)));
        problem = click(topLevel, at, rng.bounded(6) == 0 ? Qt::RightButton : Qt::LeftButton);
        break;
    }
    case ClickControl: {
        QList<QWidget *> controls;
        for (QWidget *topLevel : {static_cast<QWidget *>(window), static_cast<QWidget *>(visibleAbout())}) {
            if (!topLevel)
                continue;
            const QList<QWidget *> children = topLevel->findChildren<QWidget *>();
            for (QWidget *child : children) {
                // A widget can count as visible and still be clipped away entirely, for example
                // beyond the edge of a narrow window. The visibleRegion() test leaves those out,
                // so that clickInside() has an area to draw a point from.
                if ((qobject_cast<QAbstractButton *>(child) || qobject_cast<QLabel *>(child)
                     || qobject_cast<QPlainTextEdit *>(child))
                    && child->isVisible() && !child->visibleRegion().isEmpty())
                    controls.append(child);
            }
        }
        problem = clickInside(controls[int(rng.bounded(controls.size()))]);
        break;
    }
    case Predict:
        problem = clickInside(predictButton());
        break;
    case Help:
        problem = clickInside(helpButton());
        break;
    case EmblemClick:
        problem = clickInside(window->emblem());
        break;
    case Widen:
        problem = clickInside(visibleAbout()->findChild<QWidget *>(QStringLiteral("Label6")));
        break;
    case Link: {
        // The three names linkUrl() knows; a link added to the window belongs in both places.
        static const char *const names[] = {"Label9", "Label10", "Label4"};
        problem = clickInside(visibleAbout()->findChild<QWidget *>(QLatin1String(names[rng.bounded(3)])));
        break;
    }
    case CloseAbout:
        problem = closeAbout();
        break;
    case Switch: {
        // With the main window active the About window gets its turn; in any other case, also when
        // no window is active, it is the main window.
        QWidget *other = QApplication::activeWindow() == window ? static_cast<QWidget *>(visibleAbout()) : window;
        log(QStringLiteral("activate %1").arg(describe(other)));
        activate(other);
        break;
    }
    case Key:
        // A few in a row, so that Tab walks on and the arrows meet the toggles.
        for (int n = 1 + int(rng.bounded(5)); n > 0 && problem.isEmpty(); --n)
            problem = pressKey();
        break;
    }

    if (problem.isEmpty())
        problem = hookProblem;
    if (problem.isEmpty())
        problem = invariants();
    // Updated after invariants(), so a button first pressed in this step is required from the next
    // step on.
    const QList<int> ids = pressedIds();
    for (int g = 0; g < 3; ++g)
        everPressed[g] = everPressed[g] || ids[g] >= 0;
    return problem;
}

// Waits up to a second for a main-window button that is still held down, then drains again for
// what its release set off. If it never comes up, nothing is reported here: invariants() finds it
// through buttonDown().
void TestMonkey::settle()
{
    drain();
    // A press made on a timer (an animated click) lands within the step that made it.
    if (buttonDown() && QTest::qWaitFor([this] { return !buttonDown(); }, 1000))
        drain();
}

QAbstractButton *TestMonkey::buttonDown() const
{
    // Looks through the main window's buttons alone; those of the About window are not covered.
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->isDown())
            return button;
    }
    return nullptr;
}

void TestMonkey::activate(QWidget *topLevel)
{
    // What a window manager does on a click or Alt+Tab; a real one (X11) takes a moment.
    topLevel->activateWindow();
    (void)QTest::qWaitFor([topLevel] { return QApplication::activeWindow() == topLevel; }, 2000);
    // A timeout above is not a fault in itself: a platform may refuse activation. pressKey()
    // reports the case that matters, when no window takes the keyboard.
    settle();
}

// A point inside the control, mostly with the left button; the window finds the widget there itself.
QString TestMonkey::clickInside(QWidget *target)
{
    QWidget *topLevel = target->window();
    // Only the part inside the window: the other-programs panel lies beyond a narrow one.
    const QRect area = QRect(target->mapTo(topLevel, QPoint()), target->size()) & topLevel->rect();
    // Drawn within the visible rectangle and in the window's coordinates, because click() sends to
    // the window and not to the control.
    const QPoint at(area.left() + int(rng.bounded(area.width())), area.top() + int(rng.bounded(area.height())));
    // A null point would be read by QTest::mouseClick() as the middle of the window and miss the
    // control, so it is moved to 1,1.
    return click(topLevel, at.isNull() ? QPoint(1, 1) : at, rng.bounded(8) == 0 ? Qt::RightButton : Qt::LeftButton);
}

QString TestMonkey::click(QWidget *topLevel, QPoint at, Qt::MouseButton button)
{
    // An open context menu takes the click itself: then only the rules of every step hold.
    const bool menuOpen = QApplication::activePopupWidget();
    if (!menuOpen && QApplication::activeWindow() != topLevel)
        activate(topLevel);
    QWidget *target = topLevel->childAt(at);
    log(QStringLiteral("%1 click at %2,%3 of %4 on %5%6")
            .arg(button == Qt::LeftButton ? QLatin1String("left") : QLatin1String("right"))
            .arg(at.x())
            .arg(at.y())
            .arg(describe(topLevel), describe(target), menuOpen ? QStringLiteral(" (menu open)") : QString()));

    const bool wasNothingPressed = nothingPressed();
    const QPointer<AboutWindow> aboutBefore = visibleAbout();
    const QSize aboutSizeBefore = aboutBefore ? aboutBefore->size() : QSize();
    const QUrl expectedUrl = linkUrl(target);
    const qsizetype handOversBefore = handOvers.size();
    const qsizetype boxesBefore = boxes.size();

    // Pressed and released as a hand does, with the event loop run in between. On Windows a press
    // that closes a context menu is posted again to the widget under the pointer; a release sent in
    // the same instant would come before it, reach no pressed widget, and leave that one down.
    QTest::mousePress(topLevel->windowHandle(), button, {}, at);
    drain();
    QTest::mouseRelease(topLevel->windowHandle(), button, {}, at);
    settle();

    const QList<QUrl> newHandOvers = handOvers.mid(handOversBefore);
    const QStringList newBoxes = boxes.mid(boxesBefore);
    if (menuOpen || !hookProblem.isEmpty())
        return newHandOvers.size() > 1 ? QStringLiteral("one click handed over %1 addresses").arg(newHandOvers.size())
                                       : QString();
    const bool left = button == Qt::LeftButton;

    const QList<QUrl> expectedHandOvers = left && expectedUrl.isValid() ? QList<QUrl> {expectedUrl} : QList<QUrl> {};
    if (newHandOvers != expectedHandOvers)
        return QStringLiteral("handed over %1, expected %2")
            .arg(QUrl::toStringList(newHandOvers).join(QLatin1Char(' ')),
                 QUrl::toStringList(expectedHandOvers).join(QLatin1Char(' ')));

    QStringList expectedBoxes;
    if (left && target == predictButton() && wasNothingPressed)
        expectedBoxes << nothingChosenPrompt;
    if (left && target == window->emblem())
        expectedBoxes << QStringLiteral("     Жду Вас на ICQ ") + author::icqNumber;
    if (newBoxes != expectedBoxes)
        return QStringLiteral("message boxes [%1], expected [%2]")
            .arg(newBoxes.join(QLatin1Char('|')), expectedBoxes.join(QLatin1Char('|')));

    if (!left)
        return QString();
    if (target == helpButton()) {
        AboutWindow *about = visibleAbout();
        if (!about)
            return QStringLiteral("Help showed no About window");
        if (aboutBefore && (about != aboutBefore || about->size() != aboutSizeBefore))
            return QStringLiteral("Help replaced or changed the open About window");
        if (!aboutBefore && about->size() != narrowAbout)
            return QStringLiteral("a fresh About window is not narrow");
    }
    if (target && target->objectName() == QLatin1String("Label6")) {
        // On X11 the window manager may still answer the window's earlier size first.
        const auto isWide = [this] { return visibleAbout() && visibleAbout()->size() == widenedAbout; };
        if (!isWide() && !QTest::qWaitFor(isWide, 2000))
            return QStringLiteral("Label6 did not widen the About window");
        widened = visibleAbout();
    }
    if (auto *option = qobject_cast<QPushButton *>(target); option && option->isCheckable()) {
        if (!option->isChecked())
            return QStringLiteral("the clicked toggle is not down");
        if (window->focusWidget() != predictButton())
            return QStringLiteral("focus on %1 after a toggle, not on Predict").arg(describe(window->focusWidget()));
    }
    return QString();
}

QString TestMonkey::pressKey()
{
    struct Press
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *name;
    };
    static const Press presses[] = {
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
        {Qt::Key_Left, Qt::NoModifier, "Left"},
        {Qt::Key_Right, Qt::NoModifier, "Right"},
        {Qt::Key_Up, Qt::NoModifier, "Up"},
        {Qt::Key_Down, Qt::NoModifier, "Down"},
        {Qt::Key_Space, Qt::NoModifier, "Space"},
        {Qt::Key_Space, Qt::NoModifier, "Space"},
        {Qt::Key_Return, Qt::NoModifier, "Return"},
        {Qt::Key_Enter, Qt::KeypadModifier, "Enter"},
        {Qt::Key_Escape, Qt::NoModifier, "Escape"},
    };
    const Press &press = presses[rng.bounded(int(std::size(presses)))];

    QWidget *popup = QApplication::activePopupWidget();
    if (!popup && !QGuiApplication::focusWindow())
        activate(visibleAbout() && rng.bounded(2) ? static_cast<QWidget *>(visibleAbout()) : window);
    QWidget *receiver = popup ? (popup->focusWidget() ? popup->focusWidget() : popup) : keyReceiver();
    log(QStringLiteral("%1 to %2").arg(QLatin1String(press.name), describe(receiver)));
    if (!QGuiApplication::focusWindow())
        return QStringLiteral("no window takes the keyboard");

    // Only a focused link may hand over, and only its own address.
    const QUrl focusedUrl = linkUrl(receiver);
    const qsizetype handOversBefore = handOvers.size();
    togglePressed = false;
    QTest::keyClick(QGuiApplication::focusWindow(), press.key, press.modifiers);
    settle();

    const QList<QUrl> newHandOvers = handOvers.mid(handOversBefore);
    if (newHandOvers.size() > 1 || (newHandOvers.size() == 1 && newHandOvers.first() != focusedUrl))
        return QStringLiteral("%1 handed over %2")
            .arg(QLatin1String(press.name), QUrl::toStringList(newHandOvers).join(QLatin1Char(' ')));
    if (togglePressed && window->focusWidget() != predictButton())
        return QStringLiteral("focus on %1 after a toggle, not on Predict").arg(describe(window->focusWidget()));
    return QString();
}

// Needs an open About window, which step() ensures by offering the action only then. Whether
// close() hides the window or deletes it makes no difference to the check.
QString TestMonkey::closeAbout()
{
    log(QStringLiteral("close the About window"));
    visibleAbout()->close();
    settle();
    return visibleAbout() ? QStringLiteral("the About window stays open after close()") : QString();
}

// Returns the first broken rule. It expects a settled program, since a button in mid-press or a
// box not yet closed would be taken for a fault.
QString TestMonkey::invariants() const
{
    if (!window->isVisible())
        return QStringLiteral("the main window is gone");

    for (int g = 0; g < 3; ++g) {
        int down = 0;
        for (QPushButton *option : choices(g))
            down += option->isChecked() ? 1 : 0;
        // Counted here because pressedIds() reports a single button for each group and would hide
        // a second one. Group index 0 is printed as Option1.
        if (down > 1)
            return QStringLiteral("%1 buttons down in group Option%2").arg(down).arg(g + 1);
        if (everPressed[g] && down == 0)
            return QStringLiteral("group Option%1 lost its pressed button").arg(g + 1);
    }

    if (QAbstractButton *button = buttonDown())
        return QStringLiteral("%1 stays down").arg(describe(button));

    int aboutWindows = 0;
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *topLevel : topLevels) {
        if (qobject_cast<AboutWindow *>(topLevel)) {
            // Hidden About windows count too, so one that is closed but not deleted shows as soon
            // as a second is created.
            ++aboutWindows;
            if (topLevel->isVisible() && topLevel != window->aboutWindow())
                return QStringLiteral("an About window the main window does not know is open");
        }
        if (qobject_cast<QMessageBox *>(topLevel) && topLevel->isVisible())
            return QStringLiteral("a message box is left open");
    }
    if (aboutWindows > 1)
        return QStringLiteral("%1 About windows").arg(aboutWindows);

    if (AboutWindow *about = visibleAbout()) {
        if (about->size() != narrowAbout && about->size() != widenedAbout)
            return QStringLiteral("About window of %1x%2").arg(about->width()).arg(about->height());
        // Both sizes are legal by themselves; this catches the change back from wide to narrow,
        // which the check above lets through.
        if (about == widened && about->size() != widenedAbout)
            return QStringLiteral("the widened About window became narrow again");
        const bool descriptionShown = about->findChild<QWidget *>(QStringLiteral("Text2"))->isVisible();
        // Holds in both directions: the description must show in the narrow window and must be
        // hidden in the wide one.
        if (descriptionShown != (about->size() == narrowAbout))
            return QStringLiteral("description shown in a window of width %1").arg(about->width());
        const QColor blink = textColor(about->findChild<QLabel *>(QStringLiteral("Label6")));
        if (blink != LinkPanel::blue && blink != LinkPanel::black)
            return QStringLiteral("Label6 is %1").arg(blink.name());
    }

    const Emblem *emblem = window->emblem();
    const int frame = emblem->frameIndex();
    if (frame < 0 || frame >= Emblem::cycleLength)
        return QStringLiteral("emblem frame %1").arg(frame);
    const QImage &expected = cycle[frame];
    // QImage's comparison treats different pixel formats as unequal, so the pixmap's image is
    // first brought to the format of the expected one.
    if (emblem->pixmap().toImage().convertToFormat(expected.format()) != expected)
        return QStringLiteral("emblem frame %1 shows the wrong picture").arg(frame);
    return QString();
}

bool TestMonkey::eventFilter(QObject *watched, QEvent *event)
{
    // Judges a box while it is showing, when its title and the pressed buttons can still be
    // compared. The closing is left to a zero timer, as the box is only just being shown.
    if (event->type() == QEvent::Show) {
        if (auto *box = qobject_cast<QMessageBox *>(watched)) {
            boxes.append(box->text());
            if (box->text() == nothingChosenPrompt) {
                if (box->windowTitle() != errorTitle)
                    fail(QStringLiteral("the nothing-chosen box is titled '%1'").arg(box->windowTitle()));
                if (!nothingPressed())
                    fail(QStringLiteral("the nothing-chosen box while something is pressed"));
            } else if (box->windowTitle() != author::name || !box->text().contains(author::icqNumber)) {
                // Any box that is neither the prompt nor the emblem's, known by its title and
                // number, counts as a fault, whichever input opened it.
                fail(QStringLiteral("unexpected message box '%1': %2").arg(box->windowTitle(), box->text()));
            }
            // Runs inside the box's own event loop.
            QTimer::singleShot(0, this, [this, box = QPointer<QMessageBox>(box)] { dismiss(box, 0); });
        } else if (auto *menu = qobject_cast<QMenu *>(watched)) {
            QTimer::singleShot(0, this, [this, menu = QPointer<QMenu>(menu)] { dismissMenu(menu); });
        }
    }
    // The filter only watches: the base class returns false, so the events reach their receivers
    // unchanged.
    return QObject::eventFilter(watched, event);
}

// Closes a box the ways a user does; a box that will not close is a fault, and is then closed hard so
// that the run goes on to report it.
void TestMonkey::dismiss(QPointer<QMessageBox> box, int attempt)
{
    // The box may have been closed or deleted between the timer's start and this call.
    if (!box || !box->isVisible())
        return;
    // The first attempt draws one of five ways; a second always uses the OK button. If that fails
    // too, done() ends the box, so there are two attempts at most.
    const int way = attempt == 0 ? int(closerRng.bounded(5)) : 0;
    static const char *const ways[] = {"OK button", "Escape", "Return", "Space on OK", "close()"};
    // value(0) gives null for a box without buttons, where buttons()[0] would read past the end;
    // the two ways that need the button then do nothing and count as failed.
    QAbstractButton *ok = box->buttons().value(0);
    switch (way) {
    case 0:
        if (ok)
            QTest::mouseClick(ok, Qt::LeftButton);
        break;
    case 1:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case 2:
        QTest::keyClick(box, Qt::Key_Return);
        break;
    case 3:
        if (ok)
            QTest::keyClick(ok, Qt::Key_Space);
        break;
    default:
        box->close();
    }
    // Tested again because closing may have deleted the box.
    if (box && box->isVisible()) {
        if (attempt > 0) {
            fail(QStringLiteral("a message box does not close"));
            box->done(0);
            return;
        }
        fail(QStringLiteral("a message box does not close with %1").arg(QLatin1String(ways[way])));
        QTimer::singleShot(0, this, [this, box, attempt] { dismiss(box, attempt + 1); });
    }
}

// A context menu that runs its own event loop holds up the click that opened it: the user picks an
// entry or leaves it. One shown without a loop stays open for the next actions to meet.
void TestMonkey::dismissMenu(QPointer<QMenu> menu)
{
    // Loop level 0 means that no event loop is running, so the menu blocks nobody and is left
    // open. The processEvents() calls in drain() do not raise the level.
    if (!menu || !menu->isVisible() || QThread::currentThread()->loopLevel() == 0)
        return;
    switch (closerRng.bounded(3)) {
    case 0:
        QTest::keyClick(menu, Qt::Key_Escape);
        break;
    case 1:
        // Down moves to an entry and Return triggers it, so some menus end with an action carried
        // out and not just with being closed.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        break;
    default:
        menu->close();
    }
    if (menu && menu->isVisible()) {
        fail(QStringLiteral("a context menu does not close"));
        menu->close();
    }
}

void TestMonkey::handOver(const QUrl &url)
{
    // Recorded before the check, so that click() and pressKey() can count an unknown address too.
    // This check knows nothing of the widget used; matching address to link is left to those two.
    handOvers.append(url);
    const QList<QUrl> known {contactlinks::webSite(), contactlinks::icqPage(), contactlinks::mail()};
    if (!known.contains(url))
        fail(QStringLiteral("handed over an unknown address %1").arg(url.toString()));
}

void TestMonkey::checkResultBox(const char *when)
{
    // What the composer should give, built from the catalogue so that a fault there shows too.
    const QList<int> ids = pressedIds();
    // A group without a pressed button gives an empty line and not a missing one. With only
    // weekday 2 chosen, the expected text is a line break, that weekday's text and another line
    // break.
    auto text = [](const QList<catalogue::Entry> &entries, int id) { return id < 0 ? QString() : entries[id].text; };
    const QString expected = text(catalogue::dayTimes(), ids[DayTime]) + QStringLiteral("\r\n")
        + text(catalogue::weekdays(), ids[Weekday]) + QStringLiteral("\r\n")
        + text(catalogue::monthDays(), ids[MonthDay]);
    const QString shown = boxText(resultBox());
    if (shown != expected)
        fail(QStringLiteral("result box %1 for weekday %2, day %3, time %4 is %5, not %6")
                 .arg(QLatin1String(when))
                 .arg(ids[Weekday])
                 .arg(ids[MonthDay])
                 .arg(ids[DayTime])
                 .arg(abridge(shown), abridge(expected)));
}

// Gives for each group the position of its pressed button, or -1. The same position picks the
// entry from the catalogue in checkResultBox(), so buttons and entries must be in the same order.
QList<int> TestMonkey::pressedIds() const
{
    QList<int> ids;
    // Callers index the result with these same constants, which works only as long as their values
    // are 0, 1 and 2 in this order.
    for (int g : {Weekday, MonthDay, DayTime}) {
        int id = -1;
        const QList<QPushButton *> options = choices(g);
        for (int i = 0; i < options.size(); ++i) {
            if (options[i]->isChecked())
                id = i;
        }
        ids.append(id);
    }
    return ids;
}

// Takes null and widgets outside the About window and answers with an invalid address. For
// pressKey() that makes any hand-over a fault, as no real address equals it.
QUrl TestMonkey::linkUrl(const QWidget *widget) const
{
    if (!widget || !qobject_cast<const AboutWindow *>(widget->window()))
        return QUrl();
    const QString name = widget->objectName();
    if (name == QLatin1String("Label9"))
        return contactlinks::mail();
    if (name == QLatin1String("Label10"))
        return contactlinks::webSite();
    if (name == QLatin1String("Label4"))
        return contactlinks::icqPage();
    return QUrl();
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
