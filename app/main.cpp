/*
 * Answers the command line or, failing that, picks a platform, builds the application under
 * DisplayCheck's watch and shows the main window.
 */
#include "app/application.h"
#include "app/commandline.h"
#include "app/displaycheck.h"
#include "app/platformchoice.h"
#include "app/runningmark.h"
#include "prediction/predictionwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // --help, --version and wrong arguments need no display.
    if (const std::optional<int> exitStatus = startup::handleCommandLine(argc, argv))
        return *exitStatus;
    // Must come before QApplication, which reads the argc and argv changed here.
    startup::applyPreferredPlatform(argc, argv);
    startup::DisplayCheck displayCheck;
    QApplication app(argc, argv);
    startup::markRunning();
    displayCheck.passed();
    startup::setUpApplication();

    PredictionWindow window;
    window.show();
    return app.exec();
}
