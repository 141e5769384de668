#pragma once
// What the pixels of a host's view area show: the map's colours, the view's background (the test
// hosts give it a colour no toolkit theme paints), or neither (black, or the host's own paint).

#include <algorithm>
#include <cstdlib>

#include "XScreen.h"

namespace ToolkitTest
{

/// The background colour the test hosts give their views.
const int VIEW_BACKGROUND[3] = {40, 48, 64};

/// A colour of the map's ramp: saturated, as no grey of a toolkit or black band is.
inline bool IsMapColour(const unsigned char* rgb)
{
    const int high = std::max({rgb[0], rgb[1], rgb[2]});
    const int low = std::min({rgb[0], rgb[1], rgb[2]});
    return high - low > 96;
}

inline bool IsViewBackground(const unsigned char* rgb)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(rgb[c] - VIEW_BACKGROUND[c]) > 12)
            return false;
    return true;
}

/// Drawn by the view: the map or the view's background.
inline bool IsViewPixel(const unsigned char* rgb)
{
    return IsMapColour(rgb) || IsViewBackground(rgb);
}

/// The share of the pixels in [x0, x1) × [y0, y1) of `picture` (clipped to it) that pass `test`;
/// 0 for an empty rectangle.
template <class Test>
double Share(const Picture& picture, int x0, int y0, int x1, int y1, Test test)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, picture.width);
    y1 = std::min(y1, picture.height);
    long count = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            ++total;
            count += test(picture.At(x, y)) ? 1 : 0;
        }
    return total ? static_cast<double>(count) / total : 0.0;
}

inline bool IsDark(const unsigned char* rgb)
{
    return rgb[0] < 24 && rgb[1] < 24 && rgb[2] < 24;
}

/// The view's pixels cover the whole picture: the map's colours over much of it, and each edge a
/// strip of the view's pixels, not black and not the host's paint. A view window that kept an
/// older, smaller size leaves a band at the right or the bottom edge.
inline bool FillsPicture(const Picture& p)
{
    const int w = p.width, h = p.height, strip = 8;
    if (w < 2 * strip || h < 2 * strip || Share(p, 0, 0, w, h, IsMapColour) < 0.4)
        return false;
    const int edges[4][4] = {{0, 0, strip, h}, {w - strip, 0, w, h}, {0, 0, w, strip}, {0, h - strip, w, h}};
    for (const auto& e : edges)
        if (Share(p, e[0], e[1], e[2], e[3], IsViewPixel) < 0.4 || Share(p, e[0], e[1], e[2], e[3], IsDark) > 0.3)
            return false;
    return true;
}

/// The share of the pixels that differ by more than a little between two pictures of one size;
/// 1 when the sizes differ.
inline double ShareChanged(const Picture& a, const Picture& b)
{
    if (a.width != b.width || a.height != b.height || a.rgb.empty())
        return 1.0;
    long changed = 0;
    for (std::size_t i = 0; i < a.rgb.size(); i += 3)
    {
        int difference = 0;
        for (int c = 0; c < 3; ++c)
            difference = std::max(difference, std::abs(a.rgb[i + c] - b.rgb[i + c]));
        changed += difference > 24 ? 1 : 0;
    }
    return static_cast<double>(changed) / (a.rgb.size() / 3);
}

} // namespace ToolkitTest
