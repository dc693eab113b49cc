#include "widgets/announcer.h"

namespace widgets {

// AT-SPI and macOS speak the notification that shows itself.
void Announcer::announceAsValueChange(const QString &) { }

} // namespace widgets
