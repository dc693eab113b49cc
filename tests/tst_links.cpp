/*
 * Checks which address a click on a link label of the about window hands to the system, and that
 * other mouse actions hand over none. The handlers registered in initTestCase lead http and mailto
 * addresses into handOvers, so no browser or mail program starts. Tests open the window through
 * openAboutAndForget, which first empties that record and removes any opener set earlier. The
 * failure test then sets an opener of its own, and the address ends there instead of in handOvers.
 */
#include "help/linkpanel.h"
#include "identity/programinfo.h"
#include "modalcatcher.h"
#include "platform/browser.h"
#include "windowtest.h"

#include <QDesktopServices>

// Stands in for the browser and the mail program: Qt hands it every http and mailto address.
class HandOvers : public QObject
{
    Q_OBJECT

public:
    // In order of arrival with repeats kept, so a test can count the hand-overs as well as compare
    // them.
    QStringList urls;

public slots:
    // Qt calls this by the name given to setUrlHandler, so it has to stay a slot taking one QUrl.
    void open(const QUrl &url) { urls.append(url.toString(QUrl::FullyEncoded)); }
};

class TestLinks : public WindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void clickHandsOverItsAddress_data();
    void clickHandsOverItsAddress();
    void otherClicksHandOverNothing_data();
    void otherClicksHandOverNothing();
    void failureIsReportedAndTheProgramGoesOn();

private:
    // Returns null if the window did not open or did not appear on screen. Callers check this with
    // QVERIFY, which cannot be used here because it leaves the function with a plain return.
    AboutWindow *openAboutAndForget()
    {
        handOvers.urls.clear();
        platform::setUrlOpener({});
        AboutWindow *about = openAbout();
        return about && QTest::qWaitForWindowExposed(about) ? about : nullptr;
    }

    // QDesktopServices keeps only a pointer to this object and does not own it, so the handlers
    // are unset before it goes away.
    HandOvers handOvers;
};

void TestLinks::initTestCase()
{
    // Handlers are registered per scheme for the whole process, so once before the first test is
    // enough.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &handOvers, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &handOvers, "open");
}

void TestLinks::cleanupTestCase()
{
    // The opener of the failure test refers to a local variable of that test, so it must not stay
    // set after it.
    platform::setUrlOpener({});
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

void TestLinks::clickHandsOverItsAddress_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("url");
    QTest::newRow("web site") << "Label10" << QStringLiteral("http://") + author::webHost;
    QTest::newRow("ICQ") << "Label4"
                         << QStringLiteral("http://") + author::whitePagesHost
            + QStringLiteral("/whitepages/cmd.php?uin=") + author::icqNumber + QStringLiteral("&action=add");
    QTest::newRow("e-mail") << "Label9" << QStringLiteral("mailto:") + author::email;
}

void TestLinks::clickHandsOverItsAddress()
{
    QFETCH(QString, label);
    QFETCH(QString, url);
    AboutWindow *about = openAboutAndForget();
    QVERIFY(about);
    widgets::ClickableLabel *target = aboutLink(label);
    const QString caption = target->text();
    const QSize size = about->size();
    // Taken before the first click, to show later that clicking a link does not move the focus.
    QWidget *focus = QApplication::focusWidget();

    // Each click is one more hand-over of the same address.
    QTest::mouseClick(target, Qt::LeftButton);
    QTest::mouseClick(target, Qt::LeftButton);
    // Exactly two entries: a click neither opens its address twice nor is ignored because the
    // address was opened before.
    QCOMPARE(handOvers.urls, (QStringList {url, url}));

    // The address does not come from the caption.
    target->setText(QStringLiteral("changed"));
    QTest::mouseClick(target, Qt::LeftButton);
    QCOMPARE(handOvers.urls.last(), url);
    target->setText(caption);

    // Nothing in the window is marked or moved by a click.
    QCOMPARE(textColor(target), LinkPanel::blue);
    QCOMPARE(about->size(), size);
    QVERIFY(about->findChild<QWidget *>(QStringLiteral("Text2"))->isVisible());
    QCOMPARE(QApplication::focusWidget(), focus);
}

void TestLinks::otherClicksHandOverNothing_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("releaseAt"); // relative to the label's top left; null for its middle
    QTest::newRow("right button on the web site") << "Label10" << int(Qt::RightButton) << QPoint();
    QTest::newRow("middle button on the e-mail") << "Label9" << int(Qt::MiddleButton) << QPoint();
    QTest::newRow("e-mail, released to the left") << "Label9" << int(Qt::LeftButton) << QPoint(-5, 5);
    QTest::newRow("ICQ, released below") << "Label4" << int(Qt::LeftButton) << QPoint(5, 40);
    QTest::newRow("other programs, released to the right") << "Label6" << int(Qt::LeftButton) << QPoint(400, 5);
}

void TestLinks::otherClicksHandOverNothing()
{
    QFETCH(QString, label);
    QFETCH(int, button);
    QFETCH(QPoint, releaseAt);
    AboutWindow *about = openAboutAndForget();
    QVERIFY(about);
    widgets::ClickableLabel *target = aboutLink(label);
    const QSize size = about->size();

    const QPoint middle = target->rect().center();
    // Press and release are sent separately because mouseClick would use one point for both. A
    // left press inside the label followed by a release outside it counts as no click.
    QTest::mousePress(target, Qt::MouseButton(button), {}, middle);
    // QPoint(0, 0) is null too, so a row cannot ask for a release exactly at the top left corner.
    QTest::mouseRelease(target, Qt::MouseButton(button), {}, releaseAt.isNull() ? middle : releaseAt);
    QVERIFY(handOvers.urls.isEmpty());
    // Matters for Label6, where a completed click widens the window.
    QCOMPARE(about->size(), size); // not widened either
}

void TestLinks::failureIsReportedAndTheProgramGoesOn()
{
    QList<QUrl> attempted;
    AboutWindow *about = openAboutAndForget();
    QVERIFY(about);
    // Set only after openAboutAndForget, which would remove it again. Returning false reports that
    // the address could not be opened.
    platform::setUrlOpener([&attempted](const QUrl &url) {
        attempted.append(url);
        return false;
    });

    ModalCatcher catcher;
    QTest::mouseClick(aboutLink(QStringLiteral("Label9")), Qt::LeftButton);
    QCOMPARE(attempted.size(), 1);
    // One failed attempt gives one message, with no second try behind it.
    QCOMPARE(catcher.boxes.size(), 1);
    ModalCatcher::Box box = catcher.boxes.first();
    QCOMPARE(box.title, QStringLiteral("          Ошибка"));
    QVERIFY(box.text.startsWith(QStringLiteral("Не удалось открыть ссылку")));
    QVERIFY(box.text.contains(QStringLiteral("mailto:") + author::email));
    QCOMPARE(box.buttons.size(), 1);
    QCOMPARE(box.icon, QMessageBox::NoIcon);

    // Both windows stay and keep working.
    QCOMPARE(window->aboutWindow(), about);
    QVERIFY(about->isVisible() && window->isVisible());
    QTest::mouseClick(aboutLink(QStringLiteral("Label6")), Qt::LeftButton);
    // The width after a click on Label6, which shows that the about window still reacts.
    QCOMPARE(about->width(), 597);
    QTest::mouseClick(choices(Weekday)[0], Qt::LeftButton);
    QTest::mouseClick(predictButton(), Qt::LeftButton);
    // Trimmed because a prediction from a weekday alone still contains line breaks, so the bare
    // text would never be empty.
    QVERIFY(!resultBox()->toPlainText().trimmed().isEmpty());
    // The opener took the place of the usual route, so the registered handlers saw nothing.
    QVERIFY(handOvers.urls.isEmpty());
}

QTEST_MAIN(TestLinks)
#include "tst_links.moc"
