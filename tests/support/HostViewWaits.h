#pragma once
// Waiting for what a view shows in its host's real window: frames drawn until a condition holds,
// and pixels of the window counted by a test.

#include <osg/Image>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/HostWindow.h"
#include "KWGrafel.h"

/// Until `done` holds, at most `passes` times about 10 ms apart: draws an on-demand frame each time
/// when `render`, else only waits (the view's rendering thread draws). True when `done` held.
inline bool DrawUntil(CKWGrafel& view, bool render, const std::function<bool()>& done, int passes = 300)
{
    for (int i = 0; i < passes; ++i)
    {
        if (render)
        {
            view.RequestRedraw();
            CKWGrafel::Render(&view);
        }
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

/// Pixels in the window's rectangle [x0, x1) × [y0, y1), counted from the top-left, whose red,
/// green and blue pass `test`.
inline int CountPixels(Platform::HostWindow& window, int x0, int y0, int x1, int y1,
                       const std::function<bool(const unsigned char* rgb)>& test)
{
    osg::ref_ptr<osg::Image> image = window.ReadPixels();
    int count = 0;
    for (int y = y0; image.valid() && y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += test(image->data(x, image->t() - 1 - y));
    return count;
}
