#include "platform/ui.h"

#include "platform/accessibility.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace platform {

QFont dialogFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    // Metric-compatible stand-ins, for machines where the preferred face is missing.
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Arimo"),
                      QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/icon/eye.ico"));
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
