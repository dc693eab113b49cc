#include "help/otherprogramsbox.h"

#include "identity/programinfo.h"

#include <QEvent>
#include <QFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <cmath>

OtherProgramsBox::OtherProgramsBox(QWidget *parent) : ReadOnlyBox(parent)
{
    setObjectName(QStringLiteral("Text1"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wrap between words only: the rules then run to the edge instead of spilling a few hyphens
    // onto a line of their own.
    setWordWrapMode(QTextOption::WordWrap);
    setText(text());
    fitRules();
    setAccessibleName(tr("Другие мои программы"));
}

QString OtherProgramsBox::text()
{
    QFile file(QStringLiteral(":/texts/other_programs.txt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing built-in resource %s", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readAll()).replace(QLatin1String("{webHost}"), author::webHost);
}

bool OtherProgramsBox::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize)
        fitRules();
    return ReadOnlyBox::viewportEvent(event);
}

void OtherProgramsBox::fitRules()
{
    QTextDocument *document = this->document();
    const qreal width = viewport()->width() - 2 * document->documentMargin();
    const QFontMetricsF metrics(font());
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        if (line.size() < 2 || line.count(QLatin1Char('-')) != line.size())
            continue;
        // Letter spacing in whole 64ths of a pixel, the unit Qt lays text out in, rounded so that the
        // rule never overflows: closer together in a narrow box, further apart in a wide one.
        const qreal excess = metrics.horizontalAdvance(line) - width;
        const qreal spacing = -std::ceil(excess * 64 / line.size()) / 64;
        QTextCharFormat format;
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(spacing);
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    document->setUndoRedoEnabled(undo);
}
