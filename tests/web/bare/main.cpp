// The page the program's page is weighed against: the same Qt, built the same way, showing one
// window with one button.

#include <QApplication>
#include <QPushButton>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QPushButton button(QStringLiteral("Bare"));
    button.resize(312, 312);
    button.show();
    return app.exec();
}
