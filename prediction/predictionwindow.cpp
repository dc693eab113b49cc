#include "prediction/predictionwindow.h"

#include "help/aboutwindow.h"
#include "identity/programinfo.h"
#include "platform/touch.h"
#include "platform/twips.h"
#include "platform/windowstate.h"
#include "prediction/catalogue.h"
#include "prediction/composer.h"
#include "prediction/emblem.h"
#include "widgets/announcer.h"
#include "widgets/messagebox.h"
#include "widgets/optionbutton.h"
#include "widgets/readonlybox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

#include <utility>

namespace {

// One toggle button per catalogue entry, its id in the group the entry's index. Created in index
// order, so that in the desktop layout a button overlaps the one before it, as drawn. The group
// carries the name; each button adds its index to it, since UI Automation tells siblings apart by
// the names along their parents.
QButtonGroup *createChoices(QGroupBox *frame, const QString &objectName, const QList<catalogue::Entry> &entries)
{
    auto *group = new QButtonGroup(frame);
    group->setObjectName(objectName);
    for (int i = 0; i < entries.size(); ++i) {
        auto *button = new widgets::OptionButton(entries[i].caption, frame);
        button->setObjectName(QStringLiteral("%1(%2)").arg(objectName).arg(i));
        button->setAccessibleDescription(frame->title());
        group->addButton(button, i);
    }
    return group;
}

QRect weekdayPlace(int i)
{
    return twips::rect(180 + 405 * i, 270, 420, 225);
}

QRect monthDayPlace(int i)
{
    // "31" ends the third row as an eleventh column rather than opening a fourth row.
    const int column = i < 30 ? i % 10 : 10;
    const int row = i < 30 ? i / 10 : 2;
    return twips::rect(135 + 270 * column, 270 + 225 * row, 285, 225);
}

QRect dayTimePlace(int i)
{
    return twips::rect(135, 270 + 360 * i, 825, 300);
}

constexpr QSize deskClientSize = twips::size(4680, 4680);

// The layout for a finger: rows of targets at least 24 pixels each way, in one column on a phone
// held upright, in two side by side when it lies on its side.
namespace touch {

constexpr int margin = 6;
constexpr int titleHeight = 18;
constexpr int frameInset = 6;
constexpr int monthDayColumns = 8;
constexpr int tallestRow = 32;
constexpr int shortestRow = 24;
constexpr int narrowestColumn = 260;
constexpr int widestColumn = 400;
// The least of the result box that keeps a prophecy readable without much scrolling.
constexpr int shortestResult = 160;
constexpr int tallestResult = 320;

int frameHeight(int rows, int rowHeight)
{
    return titleHeight + rows * rowHeight + frameInset;
}

int choicesHeight(int rowHeight)
{
    const int monthDayRows = (catalogue::monthDays().size() + monthDayColumns - 1) / monthDayColumns;
    return frameHeight(1, rowHeight) + margin + frameHeight(monthDayRows, rowHeight) + margin
        + frameHeight(1, rowHeight);
}

// Lays a group's buttons out in rows across its frame, the pixels left over shared out either side.
void placeInRows(QButtonGroup *group, int columns, int width, int rowHeight)
{
    const int cellWidth = (width - 2 * frameInset) / columns;
    const int left = frameInset + (width - 2 * frameInset - columns * cellWidth) / 2;
    const QList<QAbstractButton *> buttons = group->buttons();
    for (QAbstractButton *button : buttons) {
        const int i = group->id(button);
        button->setGeometry(left + i % columns * cellWidth, titleHeight + i / columns * rowHeight, cellWidth,
                            rowHeight);
    }
}

} // namespace touch

} // namespace

PredictionWindow::PredictionWindow(QWidget *parent)
    : FixedWindow(title(), deskClientSize, parent,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));

    m_weekdayFrame = new QGroupBox(tr("День недели"), this);
    m_weekdayFrame->setObjectName(QStringLiteral("Frame1"));
    m_monthDayFrame = new QGroupBox(tr("День месяца"), this);
    m_monthDayFrame->setObjectName(QStringLiteral("Frame2"));
    m_dayTimeFrame = new QGroupBox(tr("Время дня"), this);
    m_dayTimeFrame->setObjectName(QStringLiteral("Frame3"));

    m_weekdayButtons = createChoices(m_weekdayFrame, QStringLiteral("Option1"), catalogue::weekdays());
    m_monthDayButtons = createChoices(m_monthDayFrame, QStringLiteral("Option2"), catalogue::monthDays());
    m_dayTimeButtons = createChoices(m_dayTimeFrame, QStringLiteral("Option3"), catalogue::dayTimes());

    m_predictButton = new QPushButton(tr("Предсказать"), this);
    m_predictButton->setObjectName(QStringLiteral("Command1"));
    m_predictButton->setAutoDefault(false);
    m_helpButton = new QPushButton(tr("Помощь"), this);
    m_helpButton->setObjectName(QStringLiteral("Command2"));
    m_helpButton->setAutoDefault(false);

    m_resultBox = new widgets::ReadOnlyBox(this);
    m_resultBox->setObjectName(QStringLiteral("Text1"));
    m_resultBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_resultBox->setAccessibleName(tr("Предсказание"));

    m_announcer = new widgets::Announcer(tr("Предсказание"), this);

    m_emblem = new Emblem(this);
    m_emblem->setAlignment(Qt::AlignCenter);
    arrangeForDesk();

    connect(m_predictButton, &QPushButton::clicked, this, &PredictionWindow::predict);
    connect(m_helpButton, &QPushButton::clicked, this, &PredictionWindow::showAbout);
    connect(m_emblem, &Emblem::clicked, this, &PredictionWindow::showContact);
    QWidget *previous = m_predictButton;
    for (QButtonGroup *group : {m_weekdayButtons, m_monthDayButtons, m_dayTimeButtons}) {
        // Queued: an arrow key presses the next button before moving the focus onto it, and the
        // focus must end up on Predict all the same.
        connect(group, &QButtonGroup::idClicked, this, &PredictionWindow::returnFocus, Qt::QueuedConnection);
        const QList<QAbstractButton *> buttons = group->buttons();
        for (QAbstractButton *button : buttons) {
            setTabOrder(previous, button);
            previous = button;
        }
    }
    setTabOrder(previous, m_helpButton);
    setTabOrder(m_helpButton, m_resultBox);
    m_predictButton->setFocus();
    // The focus ring shows from the start, not only after the first key press. Qt 6.11 hides it
    // again whenever the focus moves other than by a key: the window's activation, the return to
    // Predict after a choice.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now->window() == this)
            setAttribute(Qt::WA_KeyboardFocusChange);
    });
    fitScreen();
}

PredictionWindow::~PredictionWindow()
{
    // The About window has no owner, so nothing else would take it down.
    delete m_aboutWindow;
}

AboutWindow *PredictionWindow::aboutWindow() const
{
    return m_aboutWindow;
}

QString PredictionWindow::title()
{
    return QStringLiteral(" QEL Предсказания   ver. ") + program::version;
}

void PredictionWindow::arrange(const QSize &room)
{
    if (platform::touchFirst() || room.width() < deskClientSize.width() || room.height() < deskClientSize.height())
        arrangeForTouch(room);
    else
        arrangeForDesk();
}

void PredictionWindow::arrangeForDesk()
{
    setFixedSize(deskClientSize);
    m_weekdayFrame->setGeometry(twips::rect(105, 105, 3270, 690));
    m_monthDayFrame->setGeometry(twips::rect(105, 855, 3270, 1065));
    m_dayTimeFrame->setGeometry(twips::rect(3420, 105, 1155, 1815));
    const std::pair<QButtonGroup *, QRect (*)(int)> groups[] {
        {m_weekdayButtons, weekdayPlace}, {m_monthDayButtons, monthDayPlace}, {m_dayTimeButtons, dayTimePlace}};
    for (const auto &[group, place] : groups) {
        const QList<QAbstractButton *> buttons = group->buttons();
        for (QAbstractButton *button : buttons)
            button->setGeometry(place(group->id(button)));
    }
    m_predictButton->setGeometry(twips::rect(135, 2070, 1635, 375));
    m_helpButton->setGeometry(twips::rect(2925, 2070, 1635, 375));
    m_resultBox->setGeometry(twips::rect(135, 2610, 4425, 1905));
    m_emblem->setGeometry(twips::rect(2205, 2070, 285, 360));
}

void PredictionWindow::arrangeForTouch(const QSize &room)
{
    using namespace touch;
    const int columnWidth = qMin(room.width(), widestColumn);
    int rowHeight = tallestRow;
    // One column if the choices, the buttons and a readable result box fit one above the other, or
    // if two would not fit side by side.
    const bool oneColumn
        = room.height() >= 2 * margin + choicesHeight(rowHeight) + 2 * margin + rowHeight + shortestResult
        || room.width() < 2 * narrowestColumn + 3 * margin;
    // Beside the rest, the choices take rows as tall as the screen allows, down to a finger's width.
    while (!oneColumn && rowHeight > shortestRow && 2 * margin + choicesHeight(rowHeight) > room.height())
        --rowHeight;

    const int choicesWidth = oneColumn ? columnWidth - 2 * margin : qMin((room.width() - 3 * margin) / 2, widestColumn);
    int top = margin;
    const auto placeFrame = [&](QGroupBox *frame, QButtonGroup *group, int columns) {
        const int rows = (group->buttons().size() + columns - 1) / columns;
        frame->setGeometry(margin, top, choicesWidth, frameHeight(rows, rowHeight));
        placeInRows(group, columns, choicesWidth, rowHeight);
        top += frame->height() + margin;
    };
    placeFrame(m_weekdayFrame, m_weekdayButtons, m_weekdayButtons->buttons().size());
    placeFrame(m_monthDayFrame, m_monthDayButtons, monthDayColumns);
    placeFrame(m_dayTimeFrame, m_dayTimeButtons, m_dayTimeButtons->buttons().size());

    // The buttons and the emblem in a row, the result box under them: below the choices in one
    // column, beside them in two.
    const int left = oneColumn ? margin : 2 * margin + choicesWidth;
    const int width = oneColumn ? choicesWidth : qMin(room.width() - left - margin, widestColumn);
    if (!oneColumn)
        top = margin;
    const int emblemWidth = tallestRow;
    const int buttonWidth = (width - emblemWidth - 2 * margin) / 2;
    m_predictButton->setGeometry(left, top, buttonWidth, rowHeight);
    m_emblem->setGeometry(left + buttonWidth + margin, top, emblemWidth, rowHeight);
    m_helpButton->setGeometry(left + width - buttonWidth, top, buttonWidth, rowHeight);
    top += rowHeight + margin;

    const int resultHeight = oneColumn ? qBound(shortestResult, room.height() - top - margin, tallestResult)
                                       : qMax(margin + choicesHeight(rowHeight), top + shortestResult) - top;
    m_resultBox->setGeometry(left, top, width, resultHeight);
    setFixedSize(left + width + margin, qMax(top + resultHeight, m_dayTimeFrame->geometry().bottom() + 1) + margin);
}

void PredictionWindow::showContact()
{
    widgets::messageBox(this, tr("     Жду Вас на ICQ ") + author::icqNumber, author::name);
}

void PredictionWindow::returnFocus()
{
    m_predictButton->setFocus();
}

void PredictionWindow::predict()
{
    const composer::Prophecy prophecy = composer::compose(
        {m_weekdayButtons->checkedId(), m_monthDayButtons->checkedId(), m_dayTimeButtons->checkedId()});
    if (prophecy.nothingChosen)
        widgets::errorBox(this, tr("Вы ничего не выбрали"));
    m_resultBox->setText(prophecy.text);
    // The focus stays on Predict, so a screen reader would not notice the new text by itself.
    if (!prophecy.nothingChosen)
        m_announcer->announce(prophecy.text.split(composer::lineBreak, Qt::SkipEmptyParts).join(QLatin1Char('\n')));
}

void PredictionWindow::showAbout()
{
    if (!m_aboutWindow)
        m_aboutWindow = new AboutWindow;
    platform::bringBack(m_aboutWindow);
}

void PredictionWindow::keyPressEvent(QKeyEvent *event)
{
    // Buttons here are nobody's default, so Qt leaves Enter to the window: it presses the focused one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto *button = qobject_cast<QAbstractButton *>(focusWidget())) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void PredictionWindow::showEvent(QShowEvent *event)
{
    // A platform that activates the window while it is still being created (the browser's) finds no
    // visible focus widget yet and gives the focus to the next one in the chain: the window opens
    // with it on Predict all the same.
    if (!event->spontaneous())
        m_predictButton->setFocus();
    QWidget::showEvent(event);
}

void PredictionWindow::closeEvent(QCloseEvent *event)
{
    if (m_aboutWindow)
        m_aboutWindow->close();
    QWidget::closeEvent(event);
}
