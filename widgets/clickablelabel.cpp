/*
 * Brings a left-button release, Enter or Space on a link, and a press from assistive technology to
 * the one clicked() signal. The constructor registers the maker of the accessible interface, which
 * copies nothing from the label and reads its link flag, address, picture and text at each query.
 * makeLink() turns on the keys, the Tab stop and the link role together.
 */
#include "widgets/clickablelabel.h"

#include "widgets/accessibility.h"
#include "widgets/pressableinterface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace widgets {

namespace {

// A link, or a picture with a press action.
class ClickableLabelInterface : public PressableInterface
{
public:
    explicit ClickableLabelInterface(ClickableLabel *label) : PressableInterface(label) { }

    static QAccessibleInterface *make(QObject *object)
    {
        // The cast holds because the maker is registered for ClickableLabel, so only that type and
        // types derived from it get here.
        return new ClickableLabelInterface(static_cast<ClickableLabel *>(object));
    }

    ClickableLabel *label() const { return static_cast<ClickableLabel *>(widget()); }

    // Asked each time: the interface may be made before the label becomes a link or gets its picture.
    QAccessible::Role role() const override
    {
        if (label()->isLink())
            return QAccessible::Link;
        return label()->pixmap().isNull() ? QAccessible::StaticText : QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Description:
            if (!label()->accessibleDescription().isEmpty())
                return label()->accessibleDescription();
            // Without a description of its own, a label is described by its address, and one
            // without an address by its tool tip.
            return label()->address().isEmpty() ? label()->toolTip().trimmed() : label()->address();
        case QAccessible::Value:
            return label()->address();
        default:
            return PressableInterface::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = PressableInterface::state();
        state.linked = label()->isLink();
        return state;
    }

protected:
    QString caption() const override { return label()->text(); }
    void press() override { label()->activate(); }
};

} // namespace

ClickableLabel::ClickableLabel(QWidget *parent) : QLabel(parent)
{
    registerAccessibleInterface(staticMetaObject, ClickableLabelInterface::make);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void ClickableLabel::makeLink(const QString &address)
{
    m_link = true;
    m_address = address;
    // Tab only: a click opens the link without moving the focus.
    setFocusPolicy(Qt::TabFocus);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}

QColor ClickableLabel::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void ClickableLabel::setTextColor(const QColor &color)
{
    QPalette changed = palette();
    changed.setColor(QPalette::WindowText, color);
    setPalette(changed);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The label still gets the release after the pointer was dragged off it, so letting go outside
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent *event)
{
    // A key held down counts once, since its repeats are passed over.
    if (isLink() && !event->isAutoRepeat()
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        emit clicked();
        // Skipping the base class leaves the event accepted, so the key does not go on to the
        // parent.
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickableLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Solid and in the highlight colour: the styles' own dotted or faint frames are easy to miss.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Highlight));
    // A one-pixel pen draws the right and bottom edges at x + width and y + height: for a 100 by
    // 20 label, 99 by 19 keeps them inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace widgets
