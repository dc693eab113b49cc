// The floor the program is measured against: a plain Qt window of the main window's size with as
// many buttons and one label swapped every 250 ms. With --about it also opens a second window of the
// About window's size whose one label, with the words that blink there, changes colour every 200 ms.

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace {

// Where the program puts its windows.
void centre(QWidget *window)
{
    window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                            QGuiApplication::primaryScreen()->availableGeometry()));
}

QPixmap picture(const QColor &color)
{
    QPixmap pixmap(19, 24);
    pixmap.fill(color);
    return pixmap;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool about = app.arguments().contains(QStringLiteral("--about"));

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
    if (about) {
        second.setWindowTitle(QStringLiteral("bare, second"));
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
