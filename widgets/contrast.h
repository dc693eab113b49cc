#pragma once

#include <QColor>

class QPalette;

// How far colours stand apart, as the WCAG measures it.
namespace widgets {

// The least contrast that keeps text readable (WCAG AA).
constexpr double readableContrast = 4.5;

// The contrast ratio of two colours, from 1 to 21.
double contrast(const QColor &a, const QColor &b);

// The face of a pressed option button: the palette's highlight, made darker or lighter until it
// stands out from an unpressed face by at least 3:1.
QColor pressedFace(const QPalette &palette);

// Black or white, whichever reads better on the colour.
QColor readableOn(const QColor &background);

} // namespace widgets
