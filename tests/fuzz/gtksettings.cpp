#include "platform/desktopsettings.h"

#include <cstddef>
#include <cstdint>

// A GTK settings.ini, whatever is in the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    platform::desktopsettings::gtkAnimationsWanted(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
