#include "help/linkpanel.h"
#include "identity/programinfo.h"
#include "prediction/catalogue.h"
#include "windowtest.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>

class TestAboutWindow : public WindowTest
{
    Q_OBJECT

private slots:
    void opensCentredAndNarrow();
    void widenThenHelpAgainThenReopen();
    void closingTheMainWindowClosesBoth_data();
    void closingTheMainWindowClosesBoth();
    void blink();
    void linkPanelReadsAsThreeSentences();
    void toolTips_data();
    void toolTips();
    void description();
    void otherProgramsText();
    void photo();
};

void TestAboutWindow::opensCentredAndNarrow()
{
    QVERIFY(!window->aboutWindow());
    AboutWindow *about = openAbout();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QCOMPARE(about->windowTitle(), QStringLiteral("               Зорвиклин"));
    QCOMPARE(about->size(), QSize(326, 280));
    QCOMPARE(about->minimumSize(), about->maximumSize());
    QVERIFY(!(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(about->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!about->parentWidget());
    QVERIFY(!about->isModal());
    QCOMPARE(about->geometry().center(), about->screen()->availableGeometry().center());

    // The description hides the photo; the other-programs panel lies beyond the right edge.
    QVERIFY(descriptionBox()->isVisible());
    QVERIFY(descriptionBox()->geometry().contains(photoLabel()->geometry()));
    QVERIFY(otherProgramsBox()->x() >= about->width());
    // Out of view and covered: hidden from Tab and from screen readers alike.
    QVERIFY(otherProgramsBox()->isHidden());
    QVERIFY(photoLabel()->isHidden());
    QCOMPARE(textColor(aboutLink("Label6")), LinkPanel::blue);
    QCOMPARE(about->blinkTimer()->interval(), 200);

    // The main window goes on taking clicks while the About window is open.
    QTest::mouseClick(choices(DayTime)[2], Qt::LeftButton);
    QTest::mouseClick(predictButton(), Qt::LeftButton);
    QVERIFY(resultBox()->toPlainText().startsWith(catalogue::dayTimes()[2].text));
}

void TestAboutWindow::widenThenHelpAgainThenReopen()
{
    AboutWindow *about = openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    const QPoint topLeft = about->pos();
    const int height = about->height();
    const qint64 iconKey = about->windowIcon().cacheKey();

    QTest::mouseClick(aboutLink("Label6"), Qt::LeftButton);
    QCOMPARE(about->width(), 597); // 8955 twips
    QCOMPARE(about->height(), height);
    // Grown to the right, and moved left only as far as the screen requires (tst_desktops has the cases).
    QCOMPARE(about->y(), topLeft.y());
    QVERIFY(about->screen()->availableGeometry().contains(about->frameGeometry()));
    QVERIFY(!descriptionBox()->isVisible());
    QVERIFY(photoLabel()->isVisible());
    QCOMPARE(photoLabel()->contentsRect().size(), QSize(300, 203));
    // The whole panel is in view, with the same margin to its right as above it.
    QCOMPARE(about->width() - otherProgramsBox()->geometry().right() - 1, otherProgramsBox()->y());
    QVERIFY(otherProgramsBox()->isVisible());
    QCOMPARE(QApplication::focusWidget(), otherProgramsBox()); // not left behind on the hidden description

    about->blink();
    const QColor phase = textColor(aboutLink("Label6"));
    QTest::mouseClick(aboutLink("Label6"), Qt::LeftButton); // a second widening changes nothing
    QCOMPARE(about->width(), 597);
    QVERIFY(!descriptionBox()->isVisible());

    QTest::mouseClick(helpButton(), Qt::LeftButton); // same window, unchanged
    QCOMPARE(window->aboutWindow(), about);
    QCOMPARE(about->width(), 597);
    QVERIFY(!descriptionBox()->isVisible());
    QCOMPARE(textColor(aboutLink("Label6")), phase);

    about->close();
    QTRY_VERIFY(!window->aboutWindow());

    AboutWindow *fresh = openAbout();
    QVERIFY(fresh);
    QVERIFY(QTest::qWaitForWindowExposed(fresh));
    QCOMPARE(fresh->size(), QSize(326, 280));
    // The same icon as before: a new one would leave a new set of pictures in Qt's pixmap cache
    // (for the X11 title bar) each time the window opens.
    QCOMPARE(fresh->windowIcon().cacheKey(), iconKey);
    QVERIFY(fresh->findChild<QPlainTextEdit *>(QStringLiteral("Text2"))->isVisible());
    QCOMPARE(textColor(fresh->findChild<widgets::ClickableLabel *>(QStringLiteral("Label6"))), LinkPanel::blue);
    QCOMPARE(fresh->geometry().center(), fresh->screen()->availableGeometry().center());
}

void TestAboutWindow::closingTheMainWindowClosesBoth_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("closeFirst");
    QTest::newRow("never opened") << false << false;
    QTest::newRow("open") << true << false;
    QTest::newRow("opened and closed") << true << true;
}

void TestAboutWindow::closingTheMainWindowClosesBoth()
{
    QFETCH(bool, open);
    QFETCH(bool, closeFirst);
    QPointer<AboutWindow> about;
    if (open) {
        about = openAbout();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        // The About window alone never keeps the program running.
        QVERIFY(!about->testAttribute(Qt::WA_QuitOnClose));
    }
    if (closeFirst) {
        about->close();
        QTRY_VERIFY(about.isNull());
    }
    window->close();
    QVERIFY(!window->isVisible());
    QTRY_VERIFY(about.isNull());
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *w : windows)
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void TestAboutWindow::blink()
{
    AboutWindow *about = openAbout();
    QList<QColor> seen;
    for (int tick = 0; tick < 4; ++tick) {
        about->blink();
        seen.append(textColor(aboutLink("Label6")));
    }
    QCOMPARE(seen, (QList<QColor> {LinkPanel::black, LinkPanel::blue, LinkPanel::black, LinkPanel::blue}));

    // Any other colour goes back to blue.
    aboutLink("Label6")->setTextColor(Qt::red);
    about->blink();
    QCOMPARE(textColor(aboutLink("Label6")), LinkPanel::blue);

    // The real timer turns it black after one tick, and keeps going after the widening.
    about->widen();
    about->blinkTimer()->start();
    QTRY_COMPARE_WITH_TIMEOUT(textColor(aboutLink("Label6")), LinkPanel::black, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(textColor(aboutLink("Label6")), LinkPanel::blue, 1000);
}

void TestAboutWindow::linkPanelReadsAsThreeSentences()
{
    QVERIFY(openAbout());
    const QStringList lines = sentences()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines,
             (QStringList {QStringLiteral("Отзывы и свои предложения присылайте на"),
                           QStringLiteral("Другие мои программы Вы найдёте на"),
                           QStringLiteral("Режим On-Line тоже приветствуется на ICQ")}));
    QCOMPARE(aboutLink("Label9")->text(), author::email);
    QCOMPARE(aboutLink("Label10")->text(), author::webHost);
    QCOMPARE(aboutLink("Label4")->text(), author::icqNumber);

    const QFontMetrics metrics(sentences()->font());
    const int lineTop = sentences()->y();
    const int lineHeight = metrics.lineSpacing();
    // Each link completes its line: on the line, after its last character, wholly inside the panel.
    const QList<widgets::ClickableLabel *> links {aboutLink("Label9"), aboutLink("Label10"), aboutLink("Label4")};
    for (int line = 0; line < 3; ++line) {
        const widgets::ClickableLabel *link = links[line];
        QCOMPARE(QFontInfo(link->font()).family(), QFontInfo(sentences()->font()).family());
        QCOMPARE(link->font().pointSizeF(), sentences()->font().pointSizeF());
        QVERIFY(link->font().underline()); // a link by more than its colour
        // On its line, which Qt puts at least a line spacing below the one before (tst_desktops
        // checks that the link's text stands on the sentence's baseline).
        QVERIFY(link->y() >= lineTop + line * lineHeight && link->y() < lineTop + (line + 1) * lineHeight);
        QVERIFY(link->height() <= lineHeight); // its background leaves the next line alone
        QVERIFY2(link->x() >= sentences()->x() + metrics.horizontalAdvance(lines[line]), qPrintable(link->text()));
        QVERIFY2(metrics.horizontalAdvance(link->text()) <= link->width(), qPrintable(link->text()));
        QVERIFY(link->geometry().right() < aboutChild<QGroupBox>("Frame1")->width());
        QCOMPARE(textColor(link), LinkPanel::blue);
        QVERIFY(link->autoFillBackground());
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    }
    // The blinking words lie exactly on their twin at the start of the second line.
    QCOMPARE(aboutLink("Label6")->text(), lines[1].left(20));
    QCOMPARE(aboutLink("Label6")->pos(), QPoint(sentences()->x(), aboutLink("Label10")->y()));
    QCOMPARE(QFontInfo(aboutLink("Label6")->font()).family(), QFontInfo(sentences()->font()).family());
    QCOMPARE(aboutLink("Label6")->font().pointSizeF(), sentences()->font().pointSizeF());
    QCOMPARE(aboutLink("Label6")->cursor().shape(), Qt::PointingHandCursor);
    // It hides its twin and nothing else: not the next word, not the line below.
    QCOMPARE(aboutLink("Label6")->width(), metrics.horizontalAdvance(aboutLink("Label6")->text()));
    QVERIFY(aboutLink("Label6")->height() <= lineHeight);
    QVERIFY(sentences()->height() >= 3 * lineHeight);
}

void TestAboutWindow::toolTips_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("photo") << "Picture1"
                           << " Привет с большого бодуна ";
    QTest::newRow("other programs") << "Label6"
                                    << " Показать список программ ";
    QTest::newRow("ICQ") << "Label4"
                         << " Добавить Зорвиклин в свой список ICQ контактов ";
    QTest::newRow("web site") << "Label10"
                              << " Бесплатные программы для учащихся, учителей, программистов и Web-дизайнеров ";
    QTest::newRow("e-mail") << "Label9"
                            << " Только без мата !!! ";
}

void TestAboutWindow::toolTips()
{
    QFETCH(QString, control);
    QFETCH(QString, toolTip);
    QVERIFY(openAbout());
    QWidget *widget = window->aboutWindow()->findChild<QWidget *>(control);
    QVERIFY(widget);
    QCOMPARE(widget->toolTip(), toolTip);
}

void TestAboutWindow::description()
{
    const QStringList lines {
        QStringLiteral("Надеюсь, что данная программа будет интересна женщинам. Предсказание или пророчество "
                       "основных событий распространяется на период времени, равный промежутку между началом "
                       "\"критических дней\" двух циклов. "),
        QStringLiteral("Характер пророчеств зависит от того, в какой день недели, какого числа и в какое время "
                       "суток начались \"критические дни\"."),
        QStringLiteral("Что самое странное, по отзывам пользователей, предсказания сбываются !!!"),
        QStringLiteral("Вот уж не ожидал такую мистику."),
    };
    const QString expected = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QCOMPARE(AboutWindow::description(), expected);

    QVERIFY(openAbout());
    QCOMPARE(boxText(descriptionBox()), expected);
    QVERIFY(descriptionBox()->isReadOnly());
    QCOMPARE(descriptionBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TestAboutWindow::otherProgramsText()
{
    QFile file(QStringLiteral(":/texts/other_programs.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("{webHost}"), author::webHost);

    QVERIFY(openAbout());
    QCOMPARE(boxText(otherProgramsBox()), text);
    QCOMPARE(otherProgramsBox()->verticalScrollBar()->value(), 0);
}

void TestAboutWindow::photo()
{
    QFile file(QStringLiteral(":/photo.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray jpeg = file.readAll();
    QVERIFY(jpeg.size() > 15000 && jpeg.size() < 25000);
    QCOMPARE(jpeg.left(2), QByteArray("\xFF\xD8"));
    // APP0 JFIF 1.01 first.
    QCOMPARE(jpeg.mid(2, 2), QByteArray("\xFF\xE0"));
    QCOMPARE(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
    QCOMPARE(quint8(jpeg[11]), quint8(1));
    QCOMPARE(quint8(jpeg[12]), quint8(1));

    // Walk the markers to the frame header: baseline, 8 bits, 203 rows, 300 columns, 3 components.
    int at = 2;
    int frameMarker = 0;
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
        const int marker = quint8(jpeg[at + 1]);
        const int length = (quint8(jpeg[at + 2]) << 8) | quint8(jpeg[at + 3]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            frameMarker = marker;
            QCOMPARE(quint8(jpeg[at + 4]), quint8(8));
            QCOMPARE((quint8(jpeg[at + 5]) << 8) | quint8(jpeg[at + 6]), 203);
            QCOMPARE((quint8(jpeg[at + 7]) << 8) | quint8(jpeg[at + 8]), 300);
            QCOMPARE(quint8(jpeg[at + 9]), quint8(3));
            break;
        }
        at += 2 + length;
    }
    QCOMPARE(frameMarker, 0xC0);

    const QImage image = QImage::fromData(jpeg);
    QCOMPARE(image.size(), QSize(300, 203));
    QVERIFY(!image.isGrayscale());
}

QTEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
