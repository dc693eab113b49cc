#include "help/linkpanel.h"

#include "help/contactlinks.h"
#include "identity/programinfo.h"
#include "platform/twips.h"
#include "widgets/clickablelabel.h"
#include "widgets/contrast.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QUrl>

#include <algorithm>

namespace {

// The panel's lines follow the font, not fixed twips: the labels on them sit where Qt puts the lines.
constexpr int firstLineTop = 195;

// The face of the classic light dialog theme the panel was drawn on.
const QColor lightButtonFace {0xF0, 0xF0, 0xF0};

// Where a line of a multi-line label starts, in pixels below the label's top: Qt puts each line on
// the first whole pixel below the one before, which is not always lineSpacing() further down. So
// it is measured with Qt's own layout: the first line + 1 lines less the first line alone.
int lineTop(const QLabel *label, int line)
{
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    const QFontMetrics metrics(label->font());
    const QRect unbounded(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const auto height = [&](int count) {
        return metrics
            .boundingRect(unbounded, Qt::AlignLeft | Qt::AlignTop, lines.mid(0, count).join(QLatin1Char('\n')))
            .height();
    };
    return height(line + 1) - height(1);
}

class PanelBehind : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *label = static_cast<QWidget *>(watched);
        auto *panel = qobject_cast<QGroupBox *>(label->parentWidget());
        if (event->type() != QEvent::Paint || !panel)
            return false;
        // Drawn over the label's own fill and under its text, as QGroupBox::paintEvent() draws it.
        QStyleOptionGroupBox option;
        option.initFrom(panel);
        option.text = panel->title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = panel->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame;
        if (!panel->title().isEmpty())
            option.subControls |= QStyle::SC_GroupBoxLabel;
        if (panel->isFlat())
            option.features |= QStyleOptionFrame::Flat;
        QPainter painter(label);
        painter.translate(-label->pos());
        panel->style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, panel);
        return false;
    }
};

} // namespace

LinkPanel::LinkPanel(QWidget *parent) : QGroupBox(parent), m_sentences(new QLabel(this))
{
    setObjectName(QStringLiteral("Frame1"));
    m_sentences->setObjectName(QStringLiteral("Label5"));
    m_sentences->setGeometry(twips::rect(90, firstLineTop, 3495, 600));
    m_sentences->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_sentences->setText(tr("Отзывы и свои предложения присылайте на") + QLatin1Char('\n')
                         + tr("Другие мои программы Вы найдёте на") + QLatin1Char('\n')
                         + tr("Режим On-Line тоже приветствуется на ICQ"));

    struct Link
    {
        const char *objectName;
        QString caption;
        QString toolTip;
        QUrl address;
        int left;
        int line;
        int width;
    };
    const Link links[] = {
        {"Label9", author::email, tr(" Только без мата !!! "), contactlinks::mail(), 3540, 0, 1095},
        {"Label10", author::webHost,
         tr(" Бесплатные программы для учащихся, учителей, программистов и Web-дизайнеров "), contactlinks::webSite(),
         3120, 1, 1500},
        {"Label4", author::icqNumber, tr(" Добавить ") + author::name + tr(" в свой список ICQ контактов "),
         contactlinks::icqPage(), 3480, 2, 900},
    };
    for (const Link &link : links) {
        widgets::ClickableLabel *label
            = createLabel(QLatin1String(link.objectName), link.caption, link.toolTip, link.left, link.line, link.width);
        label->makeLink(link.address.toString());
        connect(label, &widgets::ClickableLabel::clicked, this,
                [this, address = link.address] { emit openRequested(address); });
        m_links.append(label);
    }

    // Lies on the first words of the second sentence, which are its own text, so that they blink.
    // Like the links it paints the panel's background, over exactly its twin: two antialiased
    // copies of the same glyphs, one drawn over the other, would look bold.
    const QString otherPrograms = tr("Другие мои программы");
    m_otherPrograms = createLabel(QStringLiteral("Label6"), otherPrograms, tr(" Показать список программ "), 90, 1,
                                  QFontMetrics(font()).horizontalAdvance(otherPrograms) * twips::perPixel);
    m_otherPrograms->makeLink();
    connect(m_otherPrograms, &widgets::ClickableLabel::clicked, this, &LinkPanel::widenRequested);
    keepReadable();
}

QList<widgets::ClickableLabel *> LinkPanel::tabOrder() const
{
    return m_links + QList<widgets::ClickableLabel *> {m_otherPrograms};
}

void LinkPanel::paintPanelBehind(QWidget *label)
{
    label->installEventFilter(new PanelBehind(label));
}

widgets::ClickableLabel *LinkPanel::createLabel(const QString &objectName, const QString &text, const QString &toolTip,
                                                int left, int line, int width)
{
    // One line high: the opaque background must not clip the tops of the line below.
    const int lineHeight = QFontMetrics(m_sentences->font()).lineSpacing() * twips::perPixel;
    auto *label = new widgets::ClickableLabel(this);
    label->setObjectName(objectName);
    label->setText(text);
    label->setGeometry(twips::rect(left, 0, width, std::min(225, lineHeight)));
    label->move(label->x(), m_sentences->y() + lineTop(m_sentences, line));
    label->setAutoFillBackground(true);
    paintPanelBehind(label);
    label->setCursor(Qt::PointingHandCursor);
    label->setToolTip(toolTip);
    label->setTextColor(blue);
    return label;
}

void LinkPanel::keepReadable()
{
    // Where the fixed colours would stand on a system colour too close to them (a dark theme), the
    // panel and everything on it take the light colours the layout was drawn with.
    const QColor ground = palette().color(QPalette::Window);
    const bool readable = widgets::contrast(blue, ground) >= widgets::readableContrast
        && widgets::contrast(black, ground) >= widgets::readableContrast;
    if (!readable) {
        setPalette(QPalette(lightButtonFace));
        // The style may shade the panel only lightly: the window behind it must not show through.
        setAutoFillBackground(true);
    }
}
