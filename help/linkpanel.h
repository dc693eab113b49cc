#pragma once

#include <QGroupBox>
#include <QList>

namespace widgets {
class ClickableLabel;
}

class QLabel;
class QUrl;

// The About window's three sentences on how to reach the author, each ending in a link, and the
// words "Другие мои программы" in the second, which widen the window. The links lie on their
// sentences' baselines and keep their colours readable on any theme.
class LinkPanel : public QGroupBox
{
    Q_OBJECT

public:
    // The colours the links and the sentences were drawn with.
    static inline const QColor blue {0, 0, 255};
    static inline const QColor black {0, 0, 0};

    explicit LinkPanel(QWidget *parent);

    // The e-mail, web and ICQ links and then the widening words, in the order Tab visits them.
    QList<widgets::ClickableLabel *> tabOrder() const;
    widgets::ClickableLabel *otherProgramsLabel() const { return m_otherPrograms; }

    // Lets an opaque label on the panel paint the panel's own shading behind its text, so that it
    // cannot be told from the panel while it still hides what lies under it.
    static void paintPanelBehind(QWidget *label);

signals:
    void openRequested(const QUrl &address);
    void widenRequested();

private:
    widgets::ClickableLabel *createLabel(const QString &objectName, const QString &text, const QString &toolTip,
                                         int left, int line, int width);
    void keepReadable();

    QLabel *m_sentences;
    QList<widgets::ClickableLabel *> m_links;
    widgets::ClickableLabel *m_otherPrograms;
};
