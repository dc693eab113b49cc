#pragma once

#include <QPlainTextEdit>

namespace widgets {

// A multi-line box the user can read, select and copy, but not edit. Its text comes with CR LF
// line breaks; Qt's document keeps its own.
class ReadOnlyBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ReadOnlyBox(QWidget *parent);

    void setText(const QString &text);
};

} // namespace widgets
