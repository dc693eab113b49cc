/*
 * Writes text in the locale's encoding and flushes at once.
 */
#include "app/console.h"

namespace startup {

void writeToConsole(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace startup
