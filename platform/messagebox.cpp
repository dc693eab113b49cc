#include "platform/messagebox.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QMessageBox>

namespace platform {

void messageBox(QWidget *parent, const QString &prompt, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    // Some desktop themes decorate dialog buttons with pictures; this box shows none.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    // A box only as wide as a short prompt leaves too little title bar for the blank-led titles.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        grid->addItem(new QSpacerItem(260, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
}

} // namespace platform
