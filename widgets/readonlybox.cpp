/*
 * Configures a wrapping, selectable text view and converts line breaks before display.
 */
#include "widgets/readonlybox.h"

namespace widgets {

ReadOnlyBox::ReadOnlyBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // Must follow setReadOnly(), which resets these flags and would drop keyboard selection.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void ReadOnlyBox::setText(const QString &text)
{
    QString plain = text;
    // "a\r\nb" becomes "a\nb"; a lone CR stays.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(plain);
}

} // namespace widgets
