#pragma once

#include <QFont>

namespace widgets {

// The font every window uses; the layouts were drawn for an 8-point dialog font with Arial-like widths.
QFont dialogFont();

// Makes the face dialogFont() names, which the program carries, available whatever fonts the
// system has, so that the fixed layouts get the metrics they were drawn for.
void installBundledFont();

} // namespace widgets
