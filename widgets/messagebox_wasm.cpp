#include "widgets/messagebox.h"
#include "widgets/messagebox_p.h"

#include <QMessageBox>

namespace widgets {

// A nested event loop would need the whole program rebuilt for pausing (asyncify): the box is as
// modal for the user, but the program goes on at once and the box deletes itself when closed.
void messageBox(QWidget *parent, const QString &prompt, const QString &title)
{
    QMessageBox *box = newMessageBox(parent, prompt, title);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

} // namespace widgets
