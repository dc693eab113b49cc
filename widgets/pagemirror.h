#pragma once

#include <QObject>

class QAccessibleEvent;
class QWidget;

namespace widgets {

// In a web page the windows are drawn on canvases, which screen readers cannot read. The mirror
// keeps, behind each window, page elements with the roles, names and states of its controls, moves
// the page's focus with the program's, passes a screen reader's activation back and speaks the
// program's announcements through a live region.
class PageMirror : public QObject
{
public:
    // Once, after the application object exists; the mirror lives as long as it.
    static void install();

    // Called back from the page when a screen reader activates a mirrored control.
    static void activate(unsigned id);

private:
    explicit PageMirror(QObject *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;
    static void accessibilityUpdated(QAccessibleEvent *event);
    void scheduleSync();
    void sync();

    bool m_syncPending = false;
};

} // namespace widgets
