#pragma once

class QString;
class QWidget;

namespace widgets {

// The program's only kind of message: modal, a prompt and a title, a single OK button, no icon.
// Returns when the user has closed the box; in the browser, which cannot wait, once the box is open.
void messageBox(QWidget *parent, const QString &prompt, const QString &title);

// A message box under the program's error title.
void errorBox(QWidget *parent, const QString &prompt);

} // namespace widgets
