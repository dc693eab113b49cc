#pragma once

#include <QPalette>
#include <QPushButton>

#include <optional>

namespace widgets {

// An option button with the look of a push button: it stays down while its entry is chosen. The
// down face stands out from the others by more than a shade, and assistive technology sees a radio
// button, described by the group it belongs to.
class OptionButton : public QPushButton
{
    Q_OBJECT

public:
    OptionButton(const QString &text, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The down face's palette, one per colour group, made again only when the button's palette
    // changes. The style caches what it draws by the palette's key: a palette changed afresh on
    // every paint would add a new picture to Qt's pixmap cache each time, until its limit.
    std::optional<QPalette> m_pressed[QPalette::NColorGroups];
    qint64 m_pressedFrom = -1;
};

} // namespace widgets
