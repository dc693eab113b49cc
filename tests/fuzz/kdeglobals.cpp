#include "platform/desktopsettings.h"

#include <cstddef>
#include <cstdint>

// KDE's kdeglobals, whatever is in the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    platform::desktopsettings::kdeAnimationsWanted(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
