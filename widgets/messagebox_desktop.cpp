/*
 * Runs the shared box in a nested event loop, blocking the caller.
 */
#include "widgets/messagebox.h"
#include "widgets/messagebox_p.h"

#include <QMessageBox>

#include <memory>

namespace widgets {

void messageBox(QWidget *parent, const QString &prompt, const QString &title)
{
    // Without this owner, closed boxes would pile up under their parent.
    const std::unique_ptr<QMessageBox> box(newMessageBox(parent, prompt, title));
    box->exec();
}

} // namespace widgets
