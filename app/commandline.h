#pragma once

#include <optional>

namespace startup {

// Reads the command line before anything needs a display. Prints the help or the version, or a
// one-line error, and returns the exit status when the program has nothing more to do; returns
// nothing when it is to start. Qt's own options (-platform, -style, ...) are let through for Qt.
std::optional<int> handleCommandLine(int argc, char *argv[]);

} // namespace startup
