#pragma once

#include <QRect>
#include <QSize>

// Layouts are drawn in twips (1/1440 inch). At 96 dpi 15 twips make one pixel; working in logical
// pixels lets Qt's high-DPI scaling take care of other screens.
namespace twips {

constexpr int perPixel = 15;

constexpr int toPixels(int twips)
{
    return twips / perPixel;
}

constexpr QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

constexpr QSize size(int width, int height)
{
    return QSize(toPixels(width), toPixels(height));
}

} // namespace twips
