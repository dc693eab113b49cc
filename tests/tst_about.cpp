/*
 * Tests the About window as the main window opens it: its size and place, widening, blinking,
 * closing, link layout, tool tips, texts and the embedded photo. Each test gets a fresh Form1 from
 * init(), and those that need the window press Command2 through openAbout(), which also stops the
 * blink timer so that colours change only when a test calls blink(). The form's aboutWindow() is
 * null before the first press and again after closing, and several tests rely on that. Expected
 * sizes, colours and wording are written out here or read from the resources, so a deliberate
 * change to the window has to be repeated in these checks.
 */
#include "help/about.h"
#include "help/author.h"
#include "platform/clickablelabel.h"
#include "platform/ui.h"
#include "prediction/form1.h"

#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

// Qt Test runs the private slots as tests, apart from init(), cleanup() and the _data function.
// openAbout() stands in a section without "slots" so that it is not run as a test of its own.
class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensCentredAndNarrow();
    void widenThenHelpAgainThenReopen();
    void closingTheMainWindowClosesBoth();
    void blink();
    void linkPanelReadsAsThreeSentences();
    void toolTips_data();
    void toolTips();
    void description();
    void otherProgramsText();
    void photo();

private:
    // Needs the form that init() has shown. Returns null when the click opened nothing, so the
    // timer is touched only after a check. On a second call it would return the window already
    // open, with its timer stopped again.
    about *openAbout()
    {
        QTest::mouseClick(form->Command2, Qt::LeftButton);
        about *window = form->aboutWindow();
        if (window)
            window->Timer1->stop(); // tests tick by hand unless they say otherwise
        return window;
    }

    // Owned by the fixture: made in init(), deleted in cleanup(), so no state passes from one test
    // to the next.
    Form1 *form = nullptr;
};

void TestAbout::init()
{
    form = new Form1;
    form->show();
    // The tests send mouse clicks to this window, so it has to be on the screen first. If this
    // check fails, Qt Test skips the test function.
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

// Runs after a failed check too, since a failing QVERIFY or QCOMPARE merely returns from the test.
// Tests therefore need not delete the form themselves.
void TestAbout::cleanup()
{
    delete form;
    form = nullptr;
}

void TestAbout::opensCentredAndNarrow()
{
    QVERIFY(!form->aboutWindow());
    about *window = openAbout();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("               Зорвиклин"));
    QCOMPARE(window->size(), QSize(326, 280));
    // Equal minimum and maximum sizes mean that the user cannot resize the window; only widen()
    // makes it broader.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!window->parentWidget());
    QVERIFY(!window->isModal());
    // geometry() leaves out the window frame, so it is the client area that must be centred in the
    // available part of the screen.
    QCOMPARE(window->geometry().center(), window->screen()->availableGeometry().center());

    // The description hides the photo; the other-programs panel lies beyond the right edge.
    QVERIFY(window->Text2->isVisible());
    QVERIFY(window->Text2->geometry().contains(window->Picture1->geometry()));
    QVERIFY(window->Text1->x() >= window->width());
    // While the box lies outside the visible width, Tab must not take the focus to it. The
    // widening test checks that it becomes focusable once in view.
    QCOMPARE(window->Text1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(platform::textColor(window->Label6), platform::blue);
    QVERIFY(window->Timer1->interval() == 200);

    // The main window goes on taking clicks while the About window is open.
    QTest::mouseClick(form->Option3[2], Qt::LeftButton);
    QTest::mouseClick(form->Command1, Qt::LeftButton);
    QVERIFY(form->Text1->toPlainText().startsWith(form->Option3[2]->property("Tag").toString()));
}

void TestAbout::widenThenHelpAgainThenReopen()
{
    about *window = openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QPoint topLeft = window->pos();
    const int height = window->height();

    QTest::mouseClick(window->Label6, Qt::LeftButton);
    // At 15 twips to the pixel (1440 per inch, 96 pixels per inch), 8955 / 15 = 597.
    QCOMPARE(window->width(), 597); // 8955 twips
    QCOMPARE(window->height(), height);
    // The window grows to the right only; it is not centred again at its new width.
    QCOMPARE(window->pos(), topLeft);
    QVERIFY(!window->Text2->isVisible());
    QVERIFY(window->Picture1->isVisible());
    // contentsRect() leaves out the label's border, so the photo's full 300 by 203 pixels fit
    // without being cut or scaled.
    QCOMPARE(window->Picture1->contentsRect().size(), QSize(300, 203));
    // The whole panel is in view, with the same margin to its right as above it.
    QCOMPARE(window->width() - window->Text1->geometry().right() - 1, window->Text1->y());
    QCOMPARE(window->Text1->focusPolicy(), Qt::StrongFocus);

    // One tick turns the label from its initial blue to black. If the second widening or the
    // second press of Help reset the window, the label would be blue again and differ from this
    // phase.
    window->blink();
    const QColor phase = platform::textColor(window->Label6);
    QTest::mouseClick(window->Label6, Qt::LeftButton); // a second widening changes nothing
    QCOMPARE(window->width(), 597);
    QVERIFY(!window->Text2->isVisible());

    QTest::mouseClick(form->Command2, Qt::LeftButton); // same window, unchanged
    QCOMPARE(form->aboutWindow(), window);
    QCOMPARE(window->width(), 597);
    QVERIFY(!window->Text2->isVisible());
    QCOMPARE(platform::textColor(window->Label6), phase);

    window->close();
    // The pointer is cleared only once the event loop has run, hence the retrying check. The old
    // window pointer must not be used after this.
    QTRY_VERIFY(!form->aboutWindow());

    about *fresh = openAbout();
    QVERIFY(fresh);
    QVERIFY(QTest::qWaitForWindowExposed(fresh));
    QCOMPARE(fresh->size(), QSize(326, 280));
    QVERIFY(fresh->Text2->isVisible());
    QCOMPARE(platform::textColor(fresh->Label6), platform::blue);
    QCOMPARE(fresh->geometry().center(), fresh->screen()->availableGeometry().center());
}

void TestAbout::closingTheMainWindowClosesBoth()
{
    // A QPointer becomes null when its object is destroyed, so the test can see the window's end
    // without touching a dangling pointer.
    QPointer<about> window = openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The About window alone never keeps the program running.
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
    // Closing hides the form but must not delete it: the next line still reads it and cleanup()
    // deletes it.
    form->close();
    QVERIFY(!form->isVisible());
    QTRY_VERIFY(window.isNull());
    // The hidden form is still among the top-level widgets, so the loop checks visibility and does
    // not expect an empty list.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *w : windows)
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void TestAbout::blink()
{
    about *window = openAbout();
    QList<QColor> seen;
    for (int tick = 0; tick < 4; ++tick) {
        window->blink();
        seen.append(platform::textColor(window->Label6));
    }
    // The window starts blue, so the first tick gives black, and four ticks make two full periods.
    QCOMPARE(seen, (QList<QColor> {platform::black, platform::blue, platform::black, platform::blue}));

    // Any other colour goes back to blue.
    platform::setTextColor(window->Label6, Qt::red);
    // Only blue turns to black; every other colour, black included, turns to blue.
    window->blink();
    QCOMPARE(platform::textColor(window->Label6), platform::blue);

    // The real timer turns it black after one tick, and keeps going after the widening.
    window->widen();
    // openAbout() stopped the timer, so it is started again here. The label is blue at this point,
    // so black must come first; at 200 ms a tick, the 1000 ms limit leaves room for about five
    // ticks.
    window->Timer1->start();
    QTRY_COMPARE_WITH_TIMEOUT(platform::textColor(window->Label6), platform::black, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(platform::textColor(window->Label6), platform::blue, 1000);
}

void TestAbout::linkPanelReadsAsThreeSentences()
{
    about *window = openAbout();
    const QStringList lines = window->Label5->text().split(QLatin1Char('\n'));
    QCOMPARE(lines,
             (QStringList {QStringLiteral("Отзывы и свои предложения присылайте на"),
                           QStringLiteral("Другие мои программы Вы найдёте на"),
                           QStringLiteral("Режим On-Line тоже приветствуется на ICQ")}));
    QCOMPARE(window->Label9->text(), author::email);
    QCOMPARE(window->Label10->text(), author::webHost);
    QCOMPARE(window->Label4->text(), author::icqNumber);
    QCOMPARE(author::icqNumber.size(), 9);

    // These metrics also serve for the links, because the loop checks that each link has the same
    // font as Label5.
    const QFontMetrics metrics(window->Label5->font());
    const int lineTop = window->Label5->y();
    const int lineHeight = metrics.lineSpacing();
    // Each link completes its line: on the line, after its last character, wholly inside the panel.
    const QList<platform::ClickableLabel *> links {window->Label9, window->Label10, window->Label4};
    for (int line = 0; line < 3; ++line) {
        const platform::ClickableLabel *link = links[line];
        QCOMPARE(link->font(), window->Label5->font());
        QCOMPARE(link->y(), lineTop + line * lineHeight);
        QVERIFY(link->height() <= lineHeight); // its background leaves the next line alone
        QVERIFY2(link->x() >= window->Label5->x() + metrics.horizontalAdvance(lines[line]), qPrintable(link->text()));
        QVERIFY2(metrics.horizontalAdvance(link->text()) <= link->width(), qPrintable(link->text()));
        QVERIFY(link->geometry().right() < window->Frame1->width());
        QCOMPARE(platform::textColor(link), platform::blue);
        QVERIFY(link->autoFillBackground());
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    }
    // The blinking words lie exactly on their twin at the start of the second line.
    QCOMPARE(window->Label6->text(), lines[1].left(20));
    // The twin starts at the first character of the second line, so Label6 has the x of Label5 and
    // lies one line spacing lower. Any offset would let the letters beneath show beside it.
    QCOMPARE(window->Label6->pos(), QPoint(window->Label5->x(), lineTop + lineHeight));
    QCOMPARE(window->Label6->font(), window->Label5->font());
    QCOMPARE(window->Label6->cursor().shape(), Qt::PointingHandCursor);
    // It hides its twin and nothing else: not the next word, not the line below.
    QCOMPARE(window->Label6->width(), metrics.horizontalAdvance(window->Label6->text()));
    QVERIFY(window->Label6->height() <= lineHeight);
    QVERIFY(window->Label5->height() >= 3 * lineHeight);
}

// Each row is a separate run with its own init() and cleanup(). The spaces at both ends of the
// tool tips are part of the expected text.
void TestAbout::toolTips_data()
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

void TestAbout::toolTips()
{
    QFETCH(QString, control);
    QFETCH(QString, toolTip);
    about *window = openAbout();
    // Every name in the control column needs an entry here: value() returns null for an unknown
    // name, and the next statement dereferences the result.
    const QHash<QString, QWidget *> controls {{QStringLiteral("Picture1"), window->Picture1},
                                              {QStringLiteral("Label6"), window->Label6},
                                              {QStringLiteral("Label4"), window->Label4},
                                              {QStringLiteral("Label10"), window->Label10},
                                              {QStringLiteral("Label9"), window->Label9}};
    QCOMPARE(controls.value(control)->toolTip(), toolTip);
}

void TestAbout::description()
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
    // The lengths guard the expected text itself against a slip in editing, such as losing the
    // space that ends the first line.
    QCOMPARE(lines[0].size(), 202);
    QCOMPARE(lines[1].size(), 120);
    QCOMPARE(lines[2].size(), 72);
    QCOMPARE(lines[3].size(), 31);
    const QString expected = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // 202 + 120 + 72 + 31 = 425 characters, and four line ends of two characters each make 433.
    // The last line has its line end too.
    QCOMPARE(expected.size(), 433);
    QCOMPARE(about::description(), expected);

    about *window = openAbout();
    QCOMPARE(platform::boxText(window->Text2), expected);
    QVERIFY(window->Text2->isReadOnly());
    QCOMPARE(window->Text2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void TestAbout::otherProgramsText()
{
    QFile file(QStringLiteral(":/texts/other_programs.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(!text.isEmpty()); // the text's own form is tst_other_programs' concern

    about *window = openAbout();
    QCOMPARE(platform::boxText(window->Text1), text);
    // The box must show the beginning of the text, not the end where filling it might have left
    // the view.
    QCOMPARE(window->Text1->verticalScrollBar()->value(), 0);
}

void TestAbout::photo()
{
    QFile file(QStringLiteral(":/photo.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray jpeg = file.readAll();
    QVERIFY(jpeg.size() > 15000 && jpeg.size() < 25000);
    QCOMPARE(jpeg.left(2), QByteArray("\xFF\xD8"));
    // APP0 JFIF 1.01 first.
    QCOMPARE(jpeg.mid(2, 2), QByteArray("\xFF\xE0"));
    // Bytes 4 and 5 hold the segment's length, so the identifier starts at 6. The explicit 5 keeps
    // its closing NUL, at which a plain string constructor would stop.
    QCOMPARE(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
    QCOMPARE(quint8(jpeg[11]), quint8(1));
    QCOMPARE(quint8(jpeg[12]), quint8(1));

    // Walk the markers to the frame header: baseline, 8 bits, 203 rows, 300 columns, 3 components.
    int at = 2;
    // Stays 0 if the walk ends without meeting a frame header, and the comparison after the loop
    // then fails.
    int frameMarker = 0;
    // A marker and its length take four bytes, so at least that many must remain. A byte other
    // than 0xFF means the walk is no longer at a marker.
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
        const int marker = quint8(jpeg[at + 1]);
        // The length is stored high byte first and counts its own two bytes but not the marker,
        // hence the step of 2 + length. A length of 16 at position 2 leads to position 20.
        const int length = (quint8(jpeg[at + 2]) << 8) | quint8(jpeg[at + 3]);
        // 0xC0 to 0xCF are frame headers except for 0xC4 (Huffman tables), 0xC8 (reserved) and
        // 0xCC (arithmetic coding conditions).
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            frameMarker = marker;
            QCOMPARE(quint8(jpeg[at + 4]), quint8(8));
            QCOMPARE((quint8(jpeg[at + 5]) << 8) | quint8(jpeg[at + 6]), 203);
            // The height comes before the width. 300 is stored as 0x01 0x2C: 1 * 256 + 44.
            QCOMPARE((quint8(jpeg[at + 7]) << 8) | quint8(jpeg[at + 8]), 300);
            QCOMPARE(quint8(jpeg[at + 9]), quint8(3));
            break;
        }
        at += 2 + length;
    }
    // 0xC0 is baseline; a progressive file would have 0xC2 and fail here even with the right
    // dimensions.
    QCOMPARE(frameMarker, 0xC0);

    const QImage image = QImage::fromData(jpeg);
    // A failed decoding gives a null image of size 0 by 0, so this also shows that the JPEG reader
    // is available.
    QCOMPARE(image.size(), QSize(300, 203));
    // Three components alone do not prove colour, since they could hold nothing but greys.
    QVERIFY(!image.isGrayscale());
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
