#include "help/author.h"
#include "modalcatcher.h"
#include "platform/clickablelabel.h"
#include "prediction/form1.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestEmblem : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsCalmWithElementZero();
    void cycle();
    void timerDrivesTheCycle();
    void clickShowsContact_data();
    void clickShowsContact();

private:
    QList<int> visibleElements() const
    {
        QList<int> visible;
        for (int i = 0; i < form->Image1.size(); ++i) {
            if (form->Image1[i]->isVisible())
                visible.append(i);
        }
        return visible;
    }

    Form1 *form = nullptr;
};

void TestEmblem::init()
{
    form = new Form1;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestEmblem::cleanup()
{
    delete form;
    form = nullptr;
}

void TestEmblem::startsCalmWithElementZero()
{
    QCOMPARE(form->Image1.size(), 11);
    QCOMPARE(form->frameIndex(), 0);
    QCOMPARE(visibleElements(), QList<int> {0});
    for (const platform::ClickableLabel *image : form->Image1) {
        QCOMPARE(image->geometry(), QRect(147, 138, 19, 24));
        QCOMPARE(image->pixmap().size(), QSize(19, 24));
        QCOMPARE(image->cursor().shape(), Qt::CrossCursor);
        QCOMPARE(image->focusPolicy(), Qt::NoFocus);
        QVERIFY(!image->accessibleName().isEmpty());
    }
    // Between the two buttons, on their top line.
    QCOMPARE(form->Image1[0]->y(), form->Command1->y());
    QVERIFY(form->Image1[0]->x() > form->Command1->geometry().right());
    QVERIFY(form->Image1[0]->geometry().right() < form->Command2->x());
}

void TestEmblem::cycle()
{
    form->Timer1->stop();
    // Elements 0, 8, 9, 10 are calm; odd ones up to 7 grimace; 2, 4, 6 grimace wide.
    const QImage calm(QStringLiteral(":/emblem/calm.gif"));
    const QImage grimace(QStringLiteral(":/emblem/grimace.gif"));
    const QImage wide(QStringLiteral(":/emblem/wide.gif"));
    QVERIFY(calm != grimace && grimace != wide && calm != wide);
    const QList<QImage> pictures {calm, grimace, wide, grimace, wide, grimace, wide, grimace, calm, calm, calm};

    for (int tick = 1; tick <= 3 * 11 + 1; ++tick) {
        form->animate();
        const int expected = tick % 11;
        QCOMPARE(form->frameIndex(), expected);
        QCOMPARE(visibleElements(), QList<int> {expected});
        QCOMPARE(form->Image1[expected]->pixmap().toImage().convertToFormat(calm.format()), pictures[expected]);
    }
}

void TestEmblem::timerDrivesTheCycle()
{
    QCOMPARE(form->Timer1->interval(), 250);
    QVERIFY(form->Timer1->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(form->frameIndex(), 1, 1000);
    QCOMPARE(visibleElements(), QList<int> {1});
}

void TestEmblem::clickShowsContact_data()
{
    QTest::addColumn<int>("ticks");
    QTest::newRow("calm, element 0") << 0;
    QTest::newRow("grimace, element 1") << 1;
    QTest::newRow("wide grimace, element 6") << 6;
    QTest::newRow("calm, element 10") << 10;
}

void TestEmblem::clickShowsContact()
{
    QFETCH(int, ticks);
    form->Timer1->stop();
    for (int i = 0; i < ticks; ++i)
        form->animate();

    ModalCatcher catcher;
    QTest::mouseClick(form->Image1[ticks], Qt::LeftButton, {}, QPoint(9, 12));
    QCOMPARE(catcher.boxes.size(), 1);
    ModalCatcher::Box box = catcher.boxes.first();
    QCOMPARE(box.text, QStringLiteral("     Жду Вас на ICQ ") + author::icqNumber);
    QCOMPARE(box.text.size(), 29);
    QVERIFY(box.text.right(9).toUInt() >= 100000000);
    QCOMPARE(box.title, QStringLiteral("Зорвиклин"));
    QCOMPARE(box.buttons.size(), 1);
    QCOMPARE(box.buttons.first().remove(QLatin1Char('&')), QStringLiteral("OK"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    // Closing the box changes nothing else.
    QCOMPARE(form->frameIndex(), ticks);
    QCOMPARE(visibleElements(), QList<int> {ticks});
    QVERIFY(form->Text1->toPlainText().isEmpty());
}

QTEST_MAIN(TestEmblem)
#include "tst_emblem.moc"
