// The lowest floor the program is measured against: a plain Qt window of the main window's size
// with as many buttons, loose on the window, and the picture (floor.h).

#include "floor.h"

#include <QPushButton>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(312, 312);
    // 42 checkable buttons in rows of eleven, and two plain ones.
    for (int i = 0; i < 42; ++i) {
        auto *button = new QPushButton(QString::number(i + 1), &window);
        button->setCheckable(true);
        button->setGeometry(6 + (i % 11) * 27, 6 + (i / 11) * 22, 27, 20);
    }
    (new QPushButton(QStringLiteral("One"), &window))->setGeometry(9, 138, 109, 25);
    (new QPushButton(QStringLiteral("Two"), &window))->setGeometry(195, 138, 109, 25);
    return floorwindow::run(app, window);
}
