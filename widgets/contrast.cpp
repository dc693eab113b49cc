/*
 * Measures colours by relative luminance and picks a pressed face and its text colour by the
 * resulting ratio.
 */
#include "widgets/contrast.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace widgets {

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
    // The lighter colour goes on top, so argument order is irrelevant: black and white give 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor pressedFace(const QPalette &palette)
{
    // A little above 3:1: the style shades the face with a gradient.
    constexpr double wanted = 4.0;
    const QColor unpressed = palette.color(QPalette::Button);
    // Near 0.18 black and white contrast about equally, 0.23 / 0.05 = 4.6 and 1.05 / 0.23 = 4.57,
    // so either direction can reach 4.0.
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

} // namespace widgets
