#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace platform {

// The font every window uses; the layouts were drawn for an 8-point dialog font with Arial-like widths.
QFont dialogFont();

// Colours as the layouts name them.
inline const QColor blue {0, 0, 255};
inline const QColor black {0, 0, 0};

// The blue eye both windows show.
QIcon programIcon();

// What every window of the program shares: its title, the dialog font, a button-face background,
// the eye icon and a client area of a fixed size that the user cannot change.
void setUpFixedWindow(QWidget *window, const QString &title, const QSize &clientSize);

void centerOnScreen(QWidget *window);

// The contrast ratio of two colours as WCAG defines it, from 1 to 21.
double contrast(const QColor &a, const QColor &b);
// The face of a pressed option button: the palette's highlight, made darker or lighter until it
// stands out from an unpressed face by at least 3:1.
QColor pressedFace(const QPalette &palette);
// Black or white, whichever reads better on the colour.
QColor readableOn(const QColor &background);

QColor textColor(const QLabel *label);
void setTextColor(QLabel *label, const QColor &color);

// Text boxes take and give their whole content with CR LF line breaks; Qt's document keeps its own.
void setBoxText(QPlainTextEdit *box, const QString &text);
QString boxText(const QPlainTextEdit *box);

// A multi-line box the user can read, select and copy, but not edit.
void makeReadOnly(QPlainTextEdit *box);

} // namespace platform
