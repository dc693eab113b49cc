// The program as main() starts it, kept busy for tst_faults: a prophecy shown, the About window
// widened and blinking. Says "ready" once all that is up, with the accessibility bridge when one
// was asked for, then runs until the desktop's services are taken away under it.

#include "app/application.h"
#include "app/displaycheck.h"
#include "help/aboutwindow.h"
#include "prediction/predictionwindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    startup::DisplayCheck displayCheck;
    QApplication app(argc, argv);
    displayCheck.passed();
    startup::setUpApplication();

    PredictionWindow window;
    window.show();
    for (int group = 1; group <= 3; ++group)
        window.findChild<QButtonGroup *>(QStringLiteral("Option%1").arg(group))->buttons().constFirst()->click();
    window.predict();
    window.showAbout();
    AboutWindow *about = window.aboutWindow();
    about->widen();

    const bool bridgeWanted = qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (about->isVisible() && about->blinkTimer()->isActive() && (!bridgeWanted || QAccessible::isActive())) {
            std::puts("ready");
            std::fflush(stdout);
            poll.stop();
        }
    });
    poll.start(50);
    return app.exec();
}
