#pragma once

#include <QString>

namespace startup {

// The name of the mark a running copy of the program leaves for the installer and the uninstaller:
// one per program folder, seen from every session, so that installing into or removing a folder
// waits for the copies that run from it, whoever started them, and for no others. The installer
// builds the same name: the folder in lower case, '\' as '/', at most its last 200 characters
// (a mark's name has room for 260).
QString runningMarkName(const QString &folder);

// Leaves the mark for the program's own folder until the program ends; needs the application object.
// Only Windows has installers that look for it; elsewhere this does nothing.
void markRunning();

} // namespace startup
