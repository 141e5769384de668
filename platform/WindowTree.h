#pragma once
// Platform::QueryTree: one window's place in X's window tree, as the server has it now, for the
// view's keyboard and for the test windows.

#include <X11/Xlib.h>

namespace Platform
{

/// The window's root and parent, and how many windows are directly inside it; false when the
/// server knows no such window (the caller traps the error).
inline bool QueryTree(Display* display, Window window, Window& root, Window& parent, int& count)
{
    Window* children = nullptr;
    unsigned number = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &number))
        return false;
    if (children)
        XFree(children);
    count = static_cast<int>(number);
    return true;
}

} // namespace Platform
