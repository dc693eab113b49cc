/*
 * Builds the main window and runs its two independent activities. The constructor creates the
 * toggle buttons and stores each prophecy text on its button; pressing Predict reads the texts of
 * the checked buttons back, has them joined and writes the result box. Meanwhile a timer steps
 * through a stack of pictures, showing one at a time. A click on a toggle button sends the focus
 * back to Predict, and Help opens a separate window that is created on demand and goes away with
 * this one.
 */
#include "prediction/form1.h"

#include "app/version.h"
#include "help/about.h"
#include "help/author.h"
#include "platform/clickablelabel.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "platform/ui.h"
#include "prediction/catalogue.h"
#include "prediction/composer.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The text of the pressed button of a group, or an empty string when none is pressed.
QString pressedText(const QList<QPushButton *> &options)
{
    QString text;
    for (const QPushButton *option : options) {
        // There is no break, so the last checked button would win; a QButtonGroup is exclusive by
        // default, which leaves at most one checked.
        if (option->isChecked())
            text = option->property("Tag").toString();
    }
    return text;
}

void setEntries(const QList<QPushButton *> &options, const QList<catalogue::Entry> &entries)
{
    // The loop indexes both lists by the same i, so the counts given to createOptions (7, 31 and
    // 4) must match the catalogue. Release builds usually compile this check out.
    Q_ASSERT(options.size() == entries.size());
    for (int i = 0; i < options.size(); ++i) {
        options[i]->setText(entries[i].caption);
        // The prophecy travels with its button as a dynamic property; pressedText reads it back
        // under this same name.
        options[i]->setProperty("Tag", entries[i].text);
        options[i]->setAccessibleDescription(entries[i].caption);
    }
}

} // namespace

// With CustomizeWindowHint the title bar gets just the hints listed here: minimize and close, but
// no maximize.
Form1::Form1(QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    platform::setUpFixedWindow(this, title(), twips::size(4680, 4680));

    Frame1 = new QGroupBox(tr("День недели"), this);
    Frame1->setGeometry(twips::rect(105, 105, 3270, 690));
    Frame2 = new QGroupBox(tr("День месяца"), this);
    Frame2->setGeometry(twips::rect(105, 855, 3270, 1065));
    Frame3 = new QGroupBox(tr("Время дня"), this);
    Frame3->setGeometry(twips::rect(3420, 105, 1155, 1815));

    auto *group1 = new QButtonGroup(this);
    auto *group2 = new QButtonGroup(this);
    auto *group3 = new QButtonGroup(this);
    Option1 = createOptions(Frame1, group1, 7);
    Option2 = createOptions(Frame2, group2, 31);
    Option3 = createOptions(Frame3, group3, 4);
    for (int i = 0; i < Option1.size(); ++i)
        Option1[i]->setGeometry(twips::rect(180 + 405 * i, 270, 420, 225));
    for (int i = 0; i < Option2.size(); ++i) {
        // "31" ends the third row as an eleventh column rather than opening a fourth row.
        const int column = i < 30 ? i % 10 : 10;
        // Index 29 lands in column 9, row 2, at x = 135 + 270 * 9 = 2565. Index 30 takes column 10
        // of the same row, at x = 2835, and ends at 3120, still inside the frame's width of 3270.
        const int row = i < 30 ? i / 10 : 2;
        Option2[i]->setGeometry(twips::rect(135 + 270 * column, 270 + 225 * row, 285, 225));
    }
    for (int i = 0; i < Option3.size(); ++i)
        Option3[i]->setGeometry(twips::rect(135, 270 + 360 * i, 825, 300));
    setEntries(Option1, catalogue::weekdays());
    setEntries(Option2, catalogue::monthDays());
    setEntries(Option3, catalogue::dayTimes());

    Command1 = new QPushButton(tr("Предсказать"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips::rect(135, 2070, 1635, 375));
    Command1->setAutoDefault(false);
    Command2 = new QPushButton(tr("Помощь"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twips::rect(2925, 2070, 1635, 375));
    Command2->setAutoDefault(false);

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips::rect(135, 2610, 4425, 1905));
    platform::makeReadOnly(Text1);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setAccessibleName(tr("Предсказание"));

    createEmblem();
    Timer1 = new QTimer(this);
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &Form1::animate);
    Timer1->start();

    connect(Command1, &QPushButton::clicked, this, &Form1::predict);
    connect(Command2, &QPushButton::clicked, this, &Form1::showAbout);
    // Queued: an arrow key presses the next button before moving the focus onto it, and the focus
    // must end up on Predict all the same.
    for (QButtonGroup *group : {group1, group2, group3})
        connect(group, &QButtonGroup::idClicked, this, &Form1::returnFocus, Qt::QueuedConnection);

    // Tab runs from Predict through the three groups in index order, then to Help and the result
    // box. Each call links one pair, so previous has to move on with every button.
    QWidget *previous = Command1;
    for (const auto *options : {&Option1, &Option2, &Option3}) {
        for (QPushButton *option : *options) {
            setTabOrder(previous, option);
            previous = option;
        }
    }
    setTabOrder(previous, Command2);
    setTabOrder(Command2, Text1);
    Command1->setFocus();
    platform::centerOnScreen(this);
}

Form1::~Form1()
{
    // The About window has no owner, so nothing else would take it down.
    delete About;
}

about *Form1::aboutWindow() const
{
    return About;
}

QString Form1::title()
{
    // QEL_VERSION has to expand to a string literal, since QStringLiteral works on it at compile
    // time.
    return QStringLiteral(" QEL Предсказания   ver. ") + QStringLiteral(QEL_VERSION);
}

QList<QPushButton *> Form1::createOptions(QGroupBox *frame, QButtonGroup *group, int count)
{
    QList<QPushButton *> options;
    for (int i = 0; i < count; ++i) {
        // Created in index order, so a button overlaps the one before it, as drawn.
        auto *option = new QPushButton(frame);
        // In an exclusive group a click on the checked button leaves it checked, so a choice can
        // be changed but not withdrawn.
        option->setCheckable(true);
        option->setAutoDefault(false);
        group->addButton(option, i);
        options.append(option);
    }
    return options;
}

void Form1::createEmblem()
{
    // Calm for a second, then the mouth opens and closes: one picture per tick of the cycle.
    static const char *const frames[]
        = {"calm", "grimace", "wide", "grimace", "wide", "grimace", "wide", "grimace", "calm", "calm", "calm"};
    for (const char *frame : frames) {
        const QPixmap picture(QStringLiteral(":/emblem/%1.gif").arg(QLatin1String(frame)));
        auto *image = new platform::ClickableLabel(this);
        image->setPixmap(picture);
        image->setGeometry(twips::rect(2205, 2070, 285, 360));
        image->setCursor(Qt::CrossCursor);
        image->setAccessibleName(tr("Чертёнок"));
        image->setAccessibleDescription(tr("Нажмите, чтобы узнать, как связаться с автором"));
        // The list is empty only for the first picture, because the append comes last in the loop.
        // So picture 0 alone starts visible, in step with FrameIndex 0.
        image->setVisible(Image1.isEmpty());
        connect(image, &platform::ClickableLabel::clicked, this, &Form1::showContact);
        Image1.append(image);
    }
}

// Exactly one picture is visible between calls, the one at FrameIndex. After index 10 the sum
// reaches 11, the list's size, and wraps to 0; at 250 ms a step, a full cycle takes 2.75 seconds.
void Form1::animate()
{
    Image1[FrameIndex]->hide();
    FrameIndex = qint16(FrameIndex + 1);
    if (FrameIndex == Image1.size())
        FrameIndex = 0;
    Image1[FrameIndex]->show();
}

void Form1::showContact()
{
    platform::messageBox(this, tr("     Жду Вас на ICQ ") + author::icqNumber, author::name);
}

void Form1::returnFocus()
{
    Command1->setFocus();
}

void Form1::predict()
{
    WeekdayText = pressedText(Option1);
    MonthDayText = pressedText(Option2);
    DayTimeText = pressedText(Option3);

    // The message does not end the method: the result box is rewritten even when nothing was
    // chosen, which replaces an earlier prophecy.
    if (WeekdayText.isEmpty() && MonthDayText.isEmpty() && DayTimeText.isEmpty())
        platform::messageBox(this, tr("Вы ничего не выбрали"), tr("          Ошибка"));

    platform::setBoxText(Text1, composer::compose(DayTimeText, WeekdayText, MonthDayText));
}

void Form1::showAbout()
{
    // The QPointer turns null when the window is destroyed, so a later press creates a new one
    // instead of using a dangling pointer. If the window still exists, it is brought to the front.
    if (!About)
        About = new about;
    About->show();
    About->raise();
    About->activateWindow();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Without a parent the About window would stay open by itself, and by default Qt quits only
    // after the last such window has closed.
    if (About)
        About->close();
    QWidget::closeEvent(event);
}
