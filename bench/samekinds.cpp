// The second floor: the main window's kinds of widget at the main window's places and with its
// captions, in plain Qt and nothing of the program's own (its font, palette, icon, button class,
// emblem, accessibility set-up). Three titled group boxes holding 42 checkable buttons, two push
// buttons, an empty read-only text box with its scroll bar, and the picture (floor.h).

#include "floor.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QGroupBox *group(const QString &title, const QRect &place, QWidget *window)
{
    auto *box = new QGroupBox(title, window);
    box->setGeometry(place);
    return box;
}

void addButton(const QString &caption, const QRect &place, QGroupBox *box)
{
    auto *button = new QPushButton(caption, box);
    button->setCheckable(true);
    button->setGeometry(place);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("same kinds"));
    window.setFixedSize(312, 312);

    QGroupBox *weekdays = group(QStringLiteral("День недели"), {7, 7, 218, 46}, &window);
    const QString weekdayCaptions[]
        = {QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"), QStringLiteral("Чт"),
           QStringLiteral("Пт"), QStringLiteral("Сб"), QStringLiteral("Вс")};
    for (int i = 0; i < 7; ++i)
        addButton(weekdayCaptions[i], {12 + 27 * i, 18, 28, 15}, weekdays);
    QGroupBox *monthDays = group(QStringLiteral("День месяца"), {7, 57, 218, 71}, &window);
    for (int i = 0; i < 31; ++i) {
        const int column = i < 30 ? i % 10 : 10;
        const int row = i < 30 ? i / 10 : 2;
        addButton(QString::number(i + 1), {9 + 18 * column, 18 + 15 * row, 19, 15}, monthDays);
    }
    QGroupBox *dayTimes = group(QStringLiteral("Время дня"), {228, 7, 77, 121}, &window);
    const QString dayTimeCaptions[]
        = {QStringLiteral("Утро"), QStringLiteral("Полдень"), QStringLiteral("Вечер"), QStringLiteral("Ночь")};
    for (int i = 0; i < 4; ++i)
        addButton(dayTimeCaptions[i], {9, 18 + 24 * i, 55, 20}, dayTimes);

    (new QPushButton(QStringLiteral("Предсказать"), &window))->setGeometry(9, 138, 109, 25);
    (new QPushButton(QStringLiteral("Помощь"), &window))->setGeometry(195, 138, 109, 25);
    auto *text = new QPlainTextEdit(&window);
    text->setGeometry(9, 174, 295, 127);
    text->setReadOnly(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return floorwindow::run(app, window);
}
