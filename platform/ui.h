#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace platform {

// The font every window uses; the layouts were drawn for an 8-point dialog font with Arial-like widths.
QFont dialogFont();

// Makes the face dialogFont() names, which the program carries, available whatever fonts the
// system has, so that the fixed layouts get the metrics they were drawn for.
void installBundledFont();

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

// Where a line of a multi-line label starts, in pixels below the label's top: Qt puts each line on
// the first whole pixel below the one before, which is not always lineSpacing() further down.
int lineTop(const QLabel *label, int line);

// An opaque label on a group box paints what the group box draws behind it, the style's shading of
// the frame included, and so cannot be told from the panel; it still hides the siblings under it.
void paintPanelBehind(QWidget *label);

// Where fixed text colours would stand on a system colour too close to them (a dark theme), the
// panel and everything on it take the light colours the layout was drawn with.
void keepReadable(QWidget *panel, const QList<QColor> &fixedTextColors);

// Lines of hyphens alone are rules between sections: they are drawn as wide as the box, however
// many hyphens they hold, so that no line is wider than the box. The text keeps its hyphens.
void fitRulesToWidth(QPlainTextEdit *box);

// Text boxes take and give their whole content with CR LF line breaks; Qt's document keeps its own.
void setBoxText(QPlainTextEdit *box, const QString &text);
QString boxText(const QPlainTextEdit *box);

// A multi-line box the user can read, select and copy, but not edit.
void makeReadOnly(QPlainTextEdit *box);

} // namespace platform
