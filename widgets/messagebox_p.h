#pragma once

class QMessageBox;
class QString;
class QWidget;

namespace widgets {

// The box as messageBox() shows it, not yet shown; the caller owns it. messageBox() itself is one
// per system.
QMessageBox *newMessageBox(QWidget *parent, const QString &prompt, const QString &title);

} // namespace widgets
