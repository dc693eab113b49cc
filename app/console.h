#pragma once

#include <QString>

#include <cstdio>

namespace startup {

// Writes what the command line answers to standard output or standard error (stdout or stderr),
// where the user who started the program reads it. One per system.
void writeToConsole(std::FILE *stream, const QString &text);

} // namespace startup
