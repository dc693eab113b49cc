#include "help/aboutwindow.h"
#include "help/contactlinks.h"
#include "help/otherprogramsbox.h"
#include "identity/programinfo.h"
#include "modalcatcher.h"
#include "prediction/catalogue.h"
#include "prediction/composer.h"
#include "uiaprobe_windows.h"
#include "windowtest.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <utility>

using uiaprobe::Element;
using Tree = QList<Element>;
using Picks = QList<std::pair<int, int>>; // group (weekday, day of month, time of day) and index

// Both windows as Windows screen readers get them: Qt's own UI Automation providers, walked and used
// as a screen reader would (see uiaprobe_windows.h), on the Windows platform with real windows.
class TestUiAutomationWindows : public WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();

    void elements_data();
    void elements();
    void wholeTree_data();
    void wholeTree();
    void selection_data();
    void selection();
    void predict_data();
    void predict();

private:
    void walkIn(const QString &state, Tree *tree);
    void choose(const Tree &tree, const Picks &picks);

    static const Element *find(const Tree &tree, const QString &automationId)
    {
        for (const Element &element : tree) {
            if (element.automationId == automationId)
                return &element;
        }
        return nullptr;
    }
    static HWND handle(QWidget *window) { return reinterpret_cast<HWND>(window->winId()); }
    // Qt's text boxes hand their text over with bare line feeds.
    static QString shown(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
};

void TestUiAutomationWindows::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
    const QString missing = uiaprobe::install();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("cannot replace ") + missing));
}

// The tree of the window a screen reader is in: "main", "about" (opened by Invoke on Помощь) or
// "wide" (that window widened by Invoke on "Другие мои программы").
void TestUiAutomationWindows::walkIn(const QString &state, Tree *tree)
{
    *tree = uiaprobe::walk(uiaprobe::rootOf(handle(window)).Get());
    QVERIFY2(!tree->isEmpty(), "the main window handed over no root provider");
    if (state == QLatin1String("main"))
        return;

    const Element *help = find(*tree, QStringLiteral("Form1.Command2"));
    QVERIFY(help && uiaprobe::invoke(help->provider.Get()));
    QTRY_VERIFY(window->aboutWindow() && window->aboutWindow()->isVisible());
    AboutWindow *about = window->aboutWindow();
    about->blinkTimer()->stop();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    *tree = uiaprobe::walk(uiaprobe::rootOf(handle(about)).Get());
    QVERIFY2(!tree->isEmpty(), "the About window handed over no root provider");
    if (state == QLatin1String("about"))
        return;

    const int narrow = about->width();
    const Element *words = find(*tree, QStringLiteral("about.Frame1.Label6"));
    QVERIFY(words && uiaprobe::invoke(words->provider.Get()));
    *tree = uiaprobe::walk(uiaprobe::rootOf(handle(about)).Get());
    QVERIFY(about->width() > narrow);
    // The window's element tells the new width as well.
    QCOMPARE(qRound(tree->constFirst().bounds.width), about->width());
}

void TestUiAutomationWindows::choose(const Tree &tree, const Picks &picks)
{
    for (const auto &[group, index] : picks) {
        const QString id = QStringLiteral("Form1.Frame%1.Option%1(%2)").arg(group + 1).arg(index);
        const Element *toggle = find(tree, id);
        QVERIFY2(toggle && uiaprobe::select(toggle->provider.Get()), qPrintable(id));
    }
}

void TestUiAutomationWindows::elements_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("id");   // AutomationId
    QTest::addColumn<QString>("type"); // control type; empty: not in the tree
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("focusable");
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QString>("value");

    // Qt gives every element but static text a Value pattern and whatever has an action interface an
    // Invoke pattern; Qt's own interfaces of group boxes and push buttons keep the Value writable, and
    // those of text boxes and pictures offer Invoke without an action behind it.
    const QString qtButton = QStringLiteral("Invoke Value(writable)");
    const QString toggle = QStringLiteral("Invoke SelectionItem Value");
    const QString link = QStringLiteral("Invoke Value");
    const QString textBox = QStringLiteral("Invoke Value Text");

    QTest::newRow("main window") << "main"
                                 << "Form1"
                                 << "Window"
                                 << "QEL Предсказания ver. 1.1" << true << "Value Window"
                                 << "";
    QTest::newRow("weekdays") << "main"
                              << "Form1.Frame1"
                              << "Group"
                              << "День недели" << false << qtButton << "";
    QTest::newRow("weekday Ср") << "main"
                                << "Form1.Frame1.Option1(2)"
                                << "RadioButton"
                                << "Ср" << true << toggle << "";
    QTest::newRow("day 14") << "main"
                            << "Form1.Frame2.Option2(13)"
                            << "RadioButton"
                            << "14" << true << toggle << "";
    QTest::newRow("time Утро") << "main"
                               << "Form1.Frame3.Option3(0)"
                               << "RadioButton"
                               << "Утро" << true << toggle << "";
    QTest::newRow("Predict") << "main"
                             << "Form1.Command1"
                             << "Button"
                             << "Предсказать" << true << qtButton << "";
    QTest::newRow("Help") << "main"
                          << "Form1.Command2"
                          << "Button"
                          << "Помощь" << true << qtButton << "";
    QTest::newRow("result box") << "main"
                                << "Form1.Text1"
                                << "Edit"
                                << "Предсказание" << true << textBox << "";
    QTest::newRow("emblem") << "main"
                            << "Form1.Image1"
                            << "Image"
                            << "Чертёнок" << false << link << "";
    QTest::newRow("announcer before any prophecy") << "main"
                                                   << "Form1.announcer"
                                                   << ""
                                                   << "" << false << ""
                                                   << "";

    QTest::newRow("About window") << "about"
                                  << "about"
                                  << "Window" << author::name << true << "Value Window"
                                  << "";
    QTest::newRow("description") << "about"
                                 << "about.Text2"
                                 << "Edit"
                                 << "О программе" << true << textBox << shown(AboutWindow::description());
    QTest::newRow("e-mail") << "about"
                            << "about.Frame1.Label9"
                            << "Hyperlink" << author::email << true << link << contactlinks::mail().toString();
    QTest::newRow("web site") << "about"
                              << "about.Frame1.Label10"
                              << "Hyperlink" << author::webHost << true << link << contactlinks::webSite().toString();
    QTest::newRow("ICQ") << "about"
                         << "about.Frame1.Label4"
                         << "Hyperlink" << author::icqNumber << true << link << contactlinks::icqPage().toString();
    QTest::newRow("other programs") << "about"
                                    << "about.Frame1.Label6"
                                    << "Hyperlink"
                                    << "Другие мои программы" << true << link << "";
    QTest::newRow("list hidden before widening") << "about"
                                                 << "about.Text1"
                                                 << ""
                                                 << "" << false << ""
                                                 << "";

    QTest::newRow("list of programs") << "wide"
                                      << "about.Text1"
                                      << "Edit"
                                      << "Другие мои программы" << true << textBox << shown(OtherProgramsBox::text());
    QTest::newRow("photo") << "wide"
                           << "about.Picture1"
                           << "Image"
                           << "Фотография автора" << false << link << "";
    QTest::newRow("description gone") << "wide"
                                      << "about.Text2"
                                      << ""
                                      << "" << false << ""
                                      << "";
}

void TestUiAutomationWindows::elements()
{
    QFETCH(QString, state);
    QFETCH(QString, id);
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(bool, focusable);
    QFETCH(QString, patterns);
    QFETCH(QString, value);

    Tree tree;
    walkIn(state, &tree);
    if (QTest::currentTestFailed())
        return;
    const Element *element = find(tree, id);
    if (type.isEmpty()) {
        QVERIFY2(!element, qPrintable(element ? element->line() : QString()));
        return;
    }
    QVERIFY2(element, qPrintable(id + QStringLiteral(" is not in the tree")));
    QCOMPARE(element->controlType, type);
    QCOMPARE(element->name, name);
    QCOMPARE(element->focusable, focusable);
    QCOMPARE(element->patterns, patterns);
    QCOMPARE(element->value, value);
    if (patterns.contains(QLatin1String("Text")))
        QCOMPARE(uiaprobe::documentText(element->provider.Get()), value);
}

void TestUiAutomationWindows::wholeTree_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("focus"); // the element that holds the keyboard focus
    // Elements that report keyboard focus: the active window (Qt reports a top-level window's activity
    // as focus), the focused element, and where that is a text box, its viewport, whose focus is the
    // box's (Qt makes the box its focus proxy).
    QTest::addColumn<QStringList>("reportingFocus");

    QTest::newRow("main") << "main"
                          << "Form1.Command1" << QStringList {"Form1", "Form1.Command1"};
    QTest::newRow("about") << "about"
                           << "about.Text2"
                           << QStringList {"about", "about.Text2", "about.Text2.qt_scrollarea_viewport"};
    QTest::newRow("wide") << "wide"
                          << "about.Text1"
                          << QStringList {"about", "about.Text1", "about.Text1.qt_scrollarea_viewport"};
}

void TestUiAutomationWindows::wholeTree()
{
    QFETCH(QString, state);
    QFETCH(QString, focus);
    QFETCH(QStringList, reportingFocus);

    Tree tree;
    walkIn(state, &tree);
    if (QTest::currentTestFailed())
        return;
    QStringList lines;
    for (const Element &element : tree)
        lines << element.line();
    qInfo().noquote() << QLatin1Char('\n') + lines.join(QLatin1Char('\n'));

    // Siblings differ by their AutomationId (Qt gives none to what has no object name of its own).
    QHash<int, QStringList> idsByParent;
    for (const Element &element : tree) {
        if (element.automationId.isEmpty())
            continue;
        QStringList &siblings = idsByParent[element.parent];
        QVERIFY2(!siblings.contains(element.automationId), qPrintable(element.line()));
        siblings << element.automationId;
    }

    QStringList focused;
    for (const Element &element : tree) {
        if (element.focused)
            focused << element.automationId;
    }
    QCOMPARE(focused, reportingFocus);
    QCOMPARE(uiaprobe::focusOf(tree.constFirst().provider.Get()), focus);

    // No writable value but where Qt's own interfaces describe the element.
    const QStringList qtDescribed {"QGroupBox", "LinkPanel", "QPushButton", "QWidget", "QScrollBar"};
    for (const Element &element : tree) {
        if (element.patterns.contains(QLatin1String("Value(writable)")))
            QVERIFY2(qtDescribed.contains(element.className), qPrintable(element.line()));
    }

    if (state != QLatin1String("main"))
        return;
    // Every toggle of each group, in order, named by its caption, a radio button with nothing writable.
    const QList<catalogue::Entry> entries[] = {catalogue::weekdays(), catalogue::monthDays(), catalogue::dayTimes()};
    for (int group = 0; group < 3; ++group) {
        const QString frameId = QStringLiteral("Form1.Frame%1").arg(group + 1);
        const Element *frame = find(tree, frameId);
        QVERIFY(frame);
        QStringList captions;
        QStringList seen;
        for (const catalogue::Entry &entry : entries[group])
            captions << entry.caption;
        for (const Element &element : tree) {
            if (element.parent < 0 || tree[element.parent].automationId != frameId)
                continue;
            QCOMPARE(element.controlType, QStringLiteral("RadioButton"));
            QCOMPARE(element.patterns, QStringLiteral("Invoke SelectionItem Value"));
            QCOMPARE(element.description, frame->name);
            seen << element.name;
        }
        QCOMPARE(seen, captions);
    }
}

void TestUiAutomationWindows::selection_data()
{
    QTest::addColumn<Picks>("picks");
    QTest::addColumn<QList<int>>("selected"); // per group, -1 for none

    QTest::newRow("nothing") << Picks {} << QList<int> {-1, -1, -1};
    QTest::newRow("Ср, 14, Утро") << Picks {{0, 2}, {1, 13}, {2, 0}} << QList<int> {2, 13, 0};
    QTest::newRow("a second choice replaces the first")
        << Picks {{0, 0}, {2, 3}, {0, 6}, {2, 1}} << QList<int> {6, -1, 1};
    QTest::newRow("the same twice") << Picks {{1, 30}, {1, 30}} << QList<int> {-1, 30, -1};
}

void TestUiAutomationWindows::selection()
{
    QFETCH(Picks, picks);
    QFETCH(QList<int>, selected);

    Tree tree;
    walkIn(QStringLiteral("main"), &tree);
    choose(tree, picks);
    if (QTest::currentTestFailed())
        return;
    // What every toggle reports; -2 where more than one of a group does.
    const QRegularExpression toggleId(QStringLiteral("^Form1\\.Frame(\\d)\\.Option\\d\\((\\d+)\\)$"));
    QList<int> reported {-1, -1, -1};
    int toggles = 0;
    for (const Element &element : tree) {
        const QRegularExpressionMatch match = toggleId.match(element.automationId);
        if (!match.hasMatch())
            continue;
        ++toggles;
        if (!uiaprobe::isSelected(element.provider.Get()))
            continue;
        int &group = reported[match.captured(1).toInt() - 1];
        group = group == -1 ? match.captured(2).toInt() : -2;
    }
    QCOMPARE(toggles, 42);
    QCOMPARE(reported, selected);
}

void TestUiAutomationWindows::predict_data()
{
    QTest::addColumn<Picks>("picks");
    QTest::newRow("Ср, 14, Утро") << Picks {{0, 2}, {1, 13}, {2, 0}};
    QTest::newRow("Пт alone") << Picks {{0, 4}};
    QTest::newRow("31 at night") << Picks {{1, 30}, {2, 3}};
    QTest::newRow("nothing chosen") << Picks {};
}

void TestUiAutomationWindows::predict()
{
    QFETCH(Picks, picks);

    Tree tree;
    walkIn(QStringLiteral("main"), &tree);
    choose(tree, picks);
    if (QTest::currentTestFailed())
        return;
    composer::Choice choice;
    int *fields[] = {&choice.weekday, &choice.monthDay, &choice.dayTime};
    for (const auto &[group, index] : picks)
        *fields[group] = index;
    const composer::Prophecy prophecy = composer::compose(choice);
    // What a screen reader must hear: the texts of the time of day, the weekday and the day.
    QStringList lines;
    if (choice.dayTime >= 0)
        lines << catalogue::dayTimes()[choice.dayTime].text;
    if (choice.weekday >= 0)
        lines << catalogue::weekdays()[choice.weekday].text;
    if (choice.monthDay >= 0)
        lines << catalogue::monthDays()[choice.monthDay].text;

    uiaprobe::Recorder &recorder = uiaprobe::recorder();
    recorder.raised.clear();
    const auto forget = qScopeGuard([&recorder] { recorder.raised.clear(); });
    ModalCatcher catcher;
    const Element *predictButton = find(tree, QStringLiteral("Form1.Command1"));
    const Element *box = find(tree, QStringLiteral("Form1.Text1"));
    QVERIFY(predictButton && box);
    // Qt presses a push button as a click shown for a moment: the prophecy comes a little later.
    QVERIFY(uiaprobe::invoke(predictButton->provider.Get()));
    QTRY_COMPARE(uiaprobe::valueOf(box->provider.Get()), shown(prophecy.text));
    QCOMPARE(uiaprobe::documentText(box->provider.Get()), shown(prophecy.text));
    QCOMPARE(catcher.boxes.size(), prophecy.nothingChosen ? 1 : 0);

    // Announced by the notification element, as a UI Automation notification where the system has
    // them, else as its Value's change; the focus stays on Predict.
    QStringList heard;
    for (const uiaprobe::Raised &raised : std::as_const(recorder.raised)) {
        const bool announcement = recorder.notificationsExist
            ? raised.kind == uiaprobe::Raised::Notification
            : raised.kind == uiaprobe::Raised::PropertyChange && raised.id == uiaprobe::ValueValueProperty;
        if (announcement && uiaprobe::automationId(raised.source.Get()) == QStringLiteral("Form1.announcer"))
            heard << raised.text;
    }
    QCOMPARE(heard, lines.isEmpty() ? QStringList() : QStringList {lines.join(QLatin1Char('\n'))});
    // After an error box the window gets the focus back only once it is active again.
    QTRY_VERIFY(uiaprobe::property(predictButton->provider.Get(), uiaprobe::HasKeyboardFocusProperty).toBool());
}

QTEST_MAIN(TestUiAutomationWindows)
#include "tst_uiautomation_windows.moc"
