#include "help/about.h"
#include "help/author.h"
#include "modalcatcher.h"
#include "platform/browser.h"
#include "platform/clickablelabel.h"
#include "platform/ui.h"
#include "prediction/form1.h"

#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Stands in for the browser and the mail program: Qt hands it every http and mailto address.
class HandOvers : public QObject
{
    Q_OBJECT

public:
    QStringList urls;

public slots:
    void open(const QUrl &url) { urls.append(url.toString(QUrl::FullyEncoded)); }
};

class TestLinks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clickHandsOverItsAddress_data();
    void clickHandsOverItsAddress();
    void failureIsReportedAndTheProgramGoesOn();

private:
    platform::ClickableLabel *link(const QString &name) const
    {
        about *window = form->aboutWindow();
        return name == QLatin1String("Label10") ? window->Label10
            : name == QLatin1String("Label4")   ? window->Label4
                                                : window->Label9;
    }

    Form1 *form = nullptr;
    HandOvers handOvers;
};

void TestLinks::init()
{
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &handOvers, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &handOvers, "open");
    handOvers.urls.clear();
    form = new Form1;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTest::mouseClick(form->Command2, Qt::LeftButton);
    QVERIFY(form->aboutWindow());
    QVERIFY(QTest::qWaitForWindowExposed(form->aboutWindow()));
    form->aboutWindow()->Timer1->stop();
}

void TestLinks::cleanup()
{
    delete form;
    form = nullptr;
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
    about *window = form->aboutWindow();
    platform::ClickableLabel *target = link(label);
    const QString caption = target->text();
    const QSize size = window->size();
    QWidget *focus = QApplication::focusWidget();

    // Each click is one more hand-over of the same address.
    QTest::mouseClick(target, Qt::LeftButton);
    QTest::mouseClick(target, Qt::LeftButton);
    QCOMPARE(handOvers.urls, (QStringList {url, url}));

    // The address does not come from the caption.
    target->setText(QStringLiteral("changed"));
    QTest::mouseClick(target, Qt::LeftButton);
    QCOMPARE(handOvers.urls.last(), url);
    target->setText(caption);

    // Nothing in the window is marked or moved by a click.
    QCOMPARE(platform::textColor(target), platform::blue);
    QCOMPARE(window->size(), size);
    QVERIFY(window->Text2->isVisible());
    QCOMPARE(QApplication::focusWidget(), focus);
}

void TestLinks::failureIsReportedAndTheProgramGoesOn()
{
    QList<QUrl> attempted;
    platform::setUrlOpener([&attempted](const QUrl &url) {
        attempted.append(url);
        return false;
    });
    about *window = form->aboutWindow();

    ModalCatcher catcher;
    QTest::mouseClick(window->Label9, Qt::LeftButton);
    QCOMPARE(attempted.size(), 1);
    QCOMPARE(catcher.boxes.size(), 1);
    ModalCatcher::Box box = catcher.boxes.first();
    QCOMPARE(box.title, QStringLiteral("          Ошибка"));
    QVERIFY(box.text.startsWith(QStringLiteral("Не удалось открыть ссылку")));
    QVERIFY(box.text.contains(QStringLiteral("mailto:") + author::email));
    QCOMPARE(box.buttons.size(), 1);
    QCOMPARE(box.icon, QMessageBox::NoIcon);

    // Both windows stay and keep working.
    QCOMPARE(form->aboutWindow(), window);
    QVERIFY(window->isVisible() && form->isVisible());
    QTest::mouseClick(window->Label6, Qt::LeftButton);
    QCOMPARE(window->width(), 597);
    QTest::mouseClick(form->Option1[0], Qt::LeftButton);
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    QVERIFY(!form->Text1->toPlainText().trimmed().isEmpty());
    QVERIFY(handOvers.urls.isEmpty());
}

QTEST_MAIN(TestLinks)
#include "tst_links.moc"
