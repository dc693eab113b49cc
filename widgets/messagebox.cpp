#include "widgets/messagebox.h"

#include "platform/touch.h"
#include "widgets/messagebox_p.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGridLayout>
#include <QMessageBox>

namespace widgets {

namespace {
// A box only as wide as a short prompt leaves too little title bar for the blank-led titles.
constexpr int minimumWidth = 260;
// As tall as the main window's buttons under a finger.
constexpr int fingerHeight = 32;
} // namespace

QMessageBox *newMessageBox(QWidget *parent, const QString &prompt, const QString &title)
{
    auto *box = new QMessageBox(QMessageBox::NoIcon, title, prompt, QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("messageBox"));
    // Some desktop themes decorate dialog buttons with pictures; this box shows none.
    QAbstractButton *ok = box->button(QMessageBox::Ok);
    ok->setIcon(QIcon());
    if (platform::touchFirst())
        ok->setMinimumHeight(fingerHeight);
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
        grid->addItem(new QSpacerItem(minimumWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
    }
    return box;
}

void errorBox(QWidget *parent, const QString &prompt)
{
    // The blanks set the word off towards the middle of the title bar.
    messageBox(parent, prompt, QCoreApplication::translate("widgets", "          Ошибка"));
}

} // namespace widgets
