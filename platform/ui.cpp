#include "platform/ui.h"

#include "platform/accessibility.h"
#include "platform/desktop.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The least contrast that keeps text readable (WCAG AA).
constexpr double readableContrast = 4.5;

// The face of the classic light dialog theme the layouts were drawn on.
const QColor lightButtonFace {0xF0, 0xF0, 0xF0};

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

class RuleFitter : public QObject
{
public:
    explicit RuleFitter(QPlainTextEdit *box) : QObject(box), m_box(box) { box->viewport()->installEventFilter(this); }

    void fit()
    {
        QTextDocument *document = m_box->document();
        const qreal width = m_box->viewport()->width() - 2 * document->documentMargin();
        const QFontMetricsF metrics(m_box->font());
        const bool undo = document->isUndoRedoEnabled();
        document->setUndoRedoEnabled(false);
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            if (text.size() < 2 || text.count(QLatin1Char('-')) != text.size())
                continue;
            // Letter spacing in whole 64ths of a pixel, the unit Qt lays text out in, rounded down.
            const qreal excess = metrics.horizontalAdvance(text) - width;
            const qreal spacing = excess > 0 ? -std::ceil(excess * 64 / text.size()) / 64 : 0;
            QTextCharFormat format;
            format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            format.setFontLetterSpacing(spacing);
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(format);
        }
        document->setUndoRedoEnabled(undo);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    QPlainTextEdit *m_box;
};

} // namespace

QFont dialogFont()
{
    // Built in, so one family is enough: a list of stand-ins would only cost fallback look-ups.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

void installBundledFont()
{
    static int id = -1;
    if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
        return;
    id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
    if (id < 0)
        qWarning("The built-in font could not be loaded; the windows use the system's fonts.");
}

QIcon programIcon()
{
    // The same two images as the Windows icon file, as PNG: Qt reads those without loading a plugin.
    QIcon icon;
    icon.addFile(QStringLiteral(":/icon/eye-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icon/eye-32.png"), QSize(32, 32));
    return icon;
}

void setUpFixedWindow(QWidget *window, const QString &title, const QSize &clientSize)
{
    installAccessibleInterfaces();
    window->setWindowTitle(title);
    // The blanks that place the title in the title bar mean nothing read aloud.
    window->setAccessibleName(title.simplified());
    window->setFont(dialogFont());
    QPalette buttonFace = window->palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    window->setPalette(buttonFace);
    window->setWindowIcon(programIcon());
    window->setFixedSize(clientSize);
    keepUnmaximized(window);
}

void centerOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window->setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(), screen->availableGeometry()));
}

namespace {
double luminance(const QColor &color)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}
} // namespace

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor pressedFace(const QPalette &palette)
{
    // A little above 3:1: the style shades the face with a gradient.
    constexpr double wanted = 4.0;
    const QColor unpressed = palette.color(QPalette::Button);
    const bool darken = luminance(unpressed) > 0.18;
    QColor face = palette.color(QPalette::Highlight);
    for (int step = 0; step < 40 && contrast(face, unpressed) < wanted; ++step)
        face = darken ? face.darker(110) : face.lighter(115);
    return face;
}

QColor readableOn(const QColor &background)
{
    return contrast(background, Qt::black) >= contrast(background, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

QColor textColor(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

int lineTop(const QLabel *label, int line)
{
    // Measured with Qt's own layout of the first lines rather than computed: the height of the
    // first line + 1 lines less that of the first line alone.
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

void paintPanelBehind(QWidget *label)
{
    label->installEventFilter(new PanelBehind(label));
}

void keepReadable(QWidget *panel, const QList<QColor> &fixedTextColors)
{
    const QColor ground = panel->palette().color(QPalette::Window);
    const bool readable = std::all_of(fixedTextColors.cbegin(), fixedTextColors.cend(),
                                      [&](const QColor &color) { return contrast(color, ground) >= readableContrast; });
    if (!readable) {
        panel->setPalette(QPalette(lightButtonFace));
        // The style may shade the panel only lightly: the window behind it must not show through.
        panel->setAutoFillBackground(true);
    }
}

void fitRulesToWidth(QPlainTextEdit *box)
{
    (new RuleFitter(box))->fit();
}

void setBoxText(QPlainTextEdit *box, const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box->setPlainText(plain);
}

QString boxText(const QPlainTextEdit *box)
{
    return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void makeReadOnly(QPlainTextEdit *box)
{
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

} // namespace platform
