#pragma once

#include <QLabel>

namespace widgets {

// A label, or a picture at its natural size, that reports clicks. Assistive technology sees it with
// a press action that does the same as a click.
class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget *parent = nullptr);

    // Makes it a link the keyboard reaches as well: in the Tab chain with a focus frame, activated
    // by Enter and Space, underlined, and announced as a link, to `address` where it has one.
    void makeLink(const QString &address = QString());
    bool isLink() const { return m_link; }
    QString address() const { return m_address; }

    QColor textColor() const;
    void setTextColor(const QColor &color);

public slots:
    void activate() { emit clicked(); }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_link = false;
    QString m_address;
};

} // namespace widgets
