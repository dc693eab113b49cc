#pragma once

// What the windows the program is measured against share: where they stand, their 19x24 picture
// swapped every 250 ms as the emblem changes and, with --about, a second window of the About
// window's size whose one label, with the words that blink there, changes colour every 200 ms.

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace floorwindow {

// Where the program puts its windows.
inline void centre(QWidget *window)
{
    window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                            QGuiApplication::primaryScreen()->availableGeometry()));
}

inline QPixmap picture(const QColor &color)
{
    QPixmap pixmap(19, 24);
    pixmap.fill(color);
    return pixmap;
}

// Adds the picture at the emblem's place, shows the window (and the second one) and runs.
inline int run(QApplication &app, QWidget &window)
{
    const QPixmap pictures[] = {picture(Qt::darkRed), picture(Qt::darkGreen)};
    auto *label = new QLabel(&window);
    label->setGeometry(147, 138, 19, 24);
    label->setPixmap(pictures[0]);
    int shown = 0;
    QTimer swap;
    QObject::connect(&swap, &QTimer::timeout, label, [&] {
        shown = 1 - shown;
        label->setPixmap(pictures[shown]);
    });
    swap.start(250);
    centre(&window);
    window.show();

    QWidget second;
    QTimer blink;
    if (app.arguments().contains(QStringLiteral("--about"))) {
        second.setWindowTitle(window.windowTitle() + QStringLiteral(", second"));
        second.setFixedSize(326, 280);
        auto *text = new QLabel(QStringLiteral("Другие мои программы"), &second);
        text->setGeometry(12, 230, 120, 15);
        QObject::connect(&blink, &QTimer::timeout, text, [text] {
            QPalette palette = text->palette();
            palette.setColor(QPalette::WindowText,
                             palette.color(QPalette::WindowText) == Qt::blue ? Qt::black : Qt::blue);
            text->setPalette(palette);
        });
        blink.start(200);
        centre(&second);
        second.show();
    }
    return app.exec();
}

} // namespace floorwindow
